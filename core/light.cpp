// The light actor: sets up its GL light and keeps it at the actor's place.
#include "core/light.h"

unsigned light::Lights = 0;

light::~light() { glDisable(LightId); }

void light::DP() {
  Actor::DP();
  // The first light takes GL_LIGHT0, the third GL_LIGHT0 + 2.
  LightId = GL_LIGHT0 + Lights;
  Lights += 1;
  bHidden = true;
  MeshName = "light.msh";
  RenderStyle = kStyleAdditive;
  Alpha = 0.5f;
}

void light::Tick(float dt) { Actor::Tick(dt); }

void light::DrawStep() {
  Actor::DrawStep();
  // GL transforms a light's position by the modelview matrix current at the call, so it is set
  // again in each view's drawing; the final 1 makes it a point in space, not a direction.
  const GLfloat position[4] = {Location.X, Location.Y, Location.Z, 1};
  glLightfv(LightId, GL_POSITION, position);
}

void light::SetLight(const Vector& position, const Color& color, float brightness) {
  Location = position;
  Brightness = brightness;
  LightColor = color;
  const GLfloat ambient[4] = {0, 0, 0, 0};
  const GLfloat where[4] = {position.X, position.Y, position.Z, 1};
  const GLfloat colour[4] = {color.R, color.G, color.B, color.A};
  glLightfv(LightId, GL_AMBIENT, ambient);
  glLightfv(LightId, GL_POSITION, where);
  glLightfv(LightId, GL_DIFFUSE, colour);
  glLightfv(LightId, GL_SPECULAR, colour);
  // Brighter lights fade less with distance: 255 gives no linear fall-off, 127 gives 8.
  glLightf(LightId, GL_LINEAR_ATTENUATION, (255 - brightness) / 16);
  glEnable(LightId);
}

void light::TurnOff() { glDisable(LightId); }
void light::TurnOn() { glEnable(LightId); }
