// The five vehicles of the selection screen, each built in its own file, and
// the decals they share.
#pragma once

#include <string>

#include "tools/baker/vehicle_kit.h"

namespace garage {

// One vehicle: its mesh and paint sheet, and the animation file it uses
// (empty when another vehicle's file is shared).
struct Model {
  std::string meshFile;      // "unit.msh", in mesh/
  std::string textureFile;   // "unit_scp40.bmp", in tex/
  Kit kit;
};

Model BuildScp40();      // "SCP-40": the red all-rounder buggy
Model BuildHbk();        // "HBK-verS": the nimble hover bike
Model BuildTpr();        // "TPR 2nd": the armoured tank
Model BuildThubid();     // "THUBID 05": the hot rod with the big rear wheels
Model BuildTwin();       // "TWINENIV": the low racer with twin guns and the cannon

AnimSheet Scp40Anim();   // unit.va
AnimSheet HbkAnim();     // unit2.va
AnimSheet TprAnim();     // unit3.va
AnimSheet RacerAnim();   // unit4.va: THUBID 05 and TWINENIV (parts body, wheelFL/FR/RL/RR)

// The key times of the steering and running sequences: every 0.08 s, so that
// a wheel turning once in 0.24 s moves a third of a turn between keys (well
// under the half turn at which the shorter way round would run it backwards).
constexpr float kKeyStep = 0.08f;

// Decal arts.
// A racing number: `text` in `ink` on `ground`, framed by `rim`.
DecalArt Number(const std::string& text, canvas::Rgb ground, canvas::Rgb ink, canvas::Rgb rim);
// Diagonal bands of two colours (hazard stripes) `band` pixels wide.
DecalArt Hazard(canvas::Rgb a, canvas::Rgb b, int band);
// Stripes along the decal's height: a list of colours, equal widths.
DecalArt Stripes(const std::vector<canvas::Rgb>& colours);
// Chevrons pointing up the decal.
DecalArt Chevrons(canvas::Rgb ground, canvas::Rgb ink, int count);

}  // namespace garage
