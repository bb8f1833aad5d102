// The orthographic camera: world↔screen↔canvas conversion, screen size, safe area and shake.
#pragma once

#include "engine/Math.h"

namespace eng {

class Random;

// Insets of the screen's unsafe margins, in pixels.
struct SafeArea {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Screen pixels have their origin at the top left, y down. World units are y up, the camera's
// position at the screen centre, `orthographicSize` world units from the centre to the top edge.
// The canvas is the interface's reference space (see Scene::CanvasSize), origin at its centre, y up.
class Camera {
 public:
  float orthographicSize = 5;
  Vec3 position{};              // the resting position; shake adds an offset on top
  int screenWidth = 1280, screenHeight = 720;
  SafeArea safeArea{};
  Vec2 canvasSize{1920, 1080};  // kept up to date by the scene from the screen size

  float Aspect() const { return screenHeight > 0 ? static_cast<float>(screenWidth) / screenHeight : 1.0f; }
  // The position the view is drawn from this frame (position + shake offset).
  Vec3 ViewPosition() const { return position + Vec3(shakeOffset_); }
  float PixelsPerUnit() const { return screenHeight / (2.0f * orthographicSize); }

  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  float CanvasPerPixel() const { return screenHeight > 0 ? canvasSize.y / screenHeight : 1.0f; }
  // Affine maps, for the draw list.
  Affine2 WorldToScreenMatrix() const;
  Affine2 CanvasToScreenMatrix() const;

  // Shakes the view for `duration` game seconds by up to `strength` world units, fading out, then
  // returns it to rest. A new shake replaces a running one.
  void Shake(float duration, float strength);
  bool IsShaking() const { return shakeLeft_ > 0; }
  Vec2 ShakeOffset() const { return shakeOffset_; }
  // Advances the shake; the scene calls it with the frame's game delta.
  void UpdateShake(float dt, Random& random);

 private:
  float shakeDuration_ = 0, shakeLeft_ = 0, shakeStrength_ = 0;
  Vec2 shakeOffset_{};
};

}  // namespace eng
