// light: one fixed-function GL light at the actor's position.
#pragma once

#include <GL/gl.h>

#include "core/actor.h"

class light : public Actor {
 public:
  // Lights created so far; each new light takes the next GL light.
  static unsigned Lights;

  GLenum LightId = GL_LIGHT0;
  float Brightness = 0;
  Color LightColor;

  ~light() override;
  void DP() override;
  void Tick(float dt) override;
  // Its mesh, then the light placed under the view's camera.
  void DrawStep() override;
  virtual void SetLight(const Vector& position, const Color& color, float brightness);
  virtual void TurnOff();
  virtual void TurnOn();
};
