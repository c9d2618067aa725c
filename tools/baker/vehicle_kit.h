// The vehicle workshop: solids painted from one paint sheet per vehicle, and
// the key-frame sheets of their animations.
//
// The arena's single lamp hangs high and fades fast with distance, so a
// vehicle is lit almost only by the ambient term. Each vehicle therefore
// carries its light in its texture: the left of the sheet holds every paint
// of the vehicle in sixteen brightness steps, and each face samples the step
// that a soft light from above and ahead would give it (flat colour per face,
// like a lit model). The material is white and nearly all emission, so the
// sheet's colours are what the player sees. The right of the sheet holds
// decals (numbers, stripes) that raised plates show.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "math/vector.h"
#include "render/Animation.h"
#include "tools/baker/canvas.h"
#include "tools/baker/mesh_builder.h"

namespace garage {

// A paint: its colour, a gloss that brightens faces turned toward the light,
// or a glow (lamps, engines) that ignores the light.
struct Paint {
  canvas::Rgb color;
  float gloss = 0;
  bool glow = false;
};

// Paints a decal into the sheet: the rectangle (x, y, w, h) in pixels from the
// sheet's top-left, seen upright from outside the plate.
using DecalArt = std::function<void(canvas::Canvas& sheet, int x, int y, int w, int h)>;

class Kit {
 public:
  // textureName is the file the mesh names ("unit_scp40.bmp", in tex/).
  explicit Kit(const std::string& textureName);

  int AddPaint(const Paint& paint);

  // Starts a part; the solids that follow belong to it, in its own
  // coordinates (location is where it sits on its parent and what it turns about).
  void Part(const std::string& name, const std::string& parent, const Vector& location);

  // One flat face, drawn toward `outward`.
  void Tri(const Vector& a, const Vector& b, const Vector& c, const Vector& outward, int paint);
  // A solid through a row of rings (each a closed loop of the same number of
  // points): the sides between neighbouring rings, facing away from the line
  // through the ring centres, and the first and last rings (which must be
  // convex) closed unless told otherwise.
  void Tube(const std::vector<std::vector<Vector>>& rings, int paint, bool capFirst = true,
            bool capLast = true);
  // The same with the sides painted in turn from `bands` going round the
  // rings (track links, grille bars); the caps take the first band.
  void BandedTube(const std::vector<std::vector<Vector>>& rings, const std::vector<int>& bands);
  // A box from two corners.
  void Block(const Vector& lo, const Vector& hi, int paint);
  // A prism across X: a side outline (y, z pairs, a convex loop) from x0 to x1.
  void SideProfile(const std::vector<std::pair<float, float>>& yz, float x0, float x1, int paint);
  // A tube along Z whose cross-sections are rectangles with cut top corners:
  // each section is z, half width, bottom y, top y, chamfer.
  struct Section {
    float z, halfWidth, bottom, top, chamfer;
  };
  void Hull(const std::vector<Section>& sections, int paint, float centreX = 0);
  // A round bar along an axis ('x', 'y' or 'z') from its centre.
  void Rod(char axis, const Vector& centre, float radius, float halfLength, int sides, int paint);
  // A wheel about X at the part's origin: rounded tyre, spoked rim and hub
  // cap on the side facing `outSide` (+1 = +X). Spokes show its turning.
  void Wheel(float radius, float width, int sides, float outSide, int tyre, int rim, int spoke);
  // A plain road wheel: a disc about X whose face on the `outSide` carries
  // alternating spokes rising to a hub.
  void Disc(float radius, float width, int sides, float outSide, int rim, int spoke);

  // A raised plate standing `thickness` proud of the surface whose outline
  // on the surface is origin + right * (0..1) + up * (0..1), seen from
  // outside with `right` to the right. Its face shows a decal of w x h
  // pixels painted by `art` (shaded like the face); its edges are `edge` paint.
  void Plate(const Vector& origin, const Vector& right, const Vector& up, float thickness, int w, int h,
             const DecalArt& art, int edge);

  std::string MeshBytes() const { return mesh_.Encode(); }
  std::string TextureBytes() const;
  int TriangleCount() const { return mesh_.TriangleCount(); }

  // How bright the sheet paints a face with this normal, before gloss (0.42 .. 1).
  static float Light(const Vector& normal);

 private:
  struct Decal {
    int x, y, w, h;
    DecalArt art;
    float shade;
  };
  void Sides(const std::vector<std::vector<Vector>>& rings, const std::vector<int>& bands, bool capFirst,
             bool capLast);
  void PaletteUV(int paint, const Vector& normal, float* u, float* v) const;

  MeshBuilder mesh_;
  std::vector<Paint> paints_;
  std::vector<Decal> decals_;
  int shelfX_, shelfY_ = 0, shelfH_ = 0;
};

// An animation file under construction: the animated parts and, per
// sequence, keys giving each part's pose (parts not given stay at rest).
class AnimSheet {
 public:
  explicit AnimSheet(std::vector<std::string> parts) : parts_(std::move(parts)) {}
  void Key(const std::string& sequence, float time, float ease, const std::map<std::string, AnimData>& poses);
  std::string Bytes() const;

 private:
  std::vector<std::string> parts_;
  std::vector<AnimSequenceRecord> sequences_;
};

// Rotator units for a turn that has run `time / period` times round,
// wrapped into one turn.
float Spin(float time, float period);
AnimData Pose(float pitch, float yaw, float roll, const Vector& offset = {0, 0, 0});

}  // namespace garage
