// The asset preview of the headless runner: one mesh turning on a grey
// background, one picture, or a line of text, instead of the title.
#pragma once

#include <string>

namespace preview {

struct Request {
  std::string Mesh;      // --view-mesh
  std::string AnimFile;  // --anim
  std::string Sequence;  // --seq
  std::string Image;     // --view-image
  std::string Text;      // --view-text
  std::string Stage;     // --view-stage: the arena from above, its collision outlined
  int Style = 0;         // --style: the mesh's render style (1 for glowing effects)
  bool bFit = false;     // --fit: scale the mesh to fill the view
  bool bText = false;
  bool Any() const { return !Mesh.empty() || !Image.empty() || bText || !Stage.empty(); }
};

// The mode the world manager shows while previewing; the camera and the
// menus leave it alone.
constexpr int kPreviewMode = -1;

// Called after the game's start-up: replaces the title with the preview.
void Start(const Request& request);

}  // namespace preview
