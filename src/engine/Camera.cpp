// Camera conversions between world, screen and canvas, and the fading shake.
#include "engine/Camera.h"

#include "engine/Random.h"

namespace eng {

// Converts points between world, screen and canvas about the screen's centre, negating y because
// screen pixels run down while the other two spaces run up. The world conversions start from
// ViewPosition(), so a running shake moves them; the canvas ones ignore it. Shake() starts the
// countdown that UpdateShake() turns into each frame's offset.
Vec2 Camera::WorldToScreen(Vec3 world) const {
  Vec3 v = ViewPosition();
  float ppu = PixelsPerUnit();
  return {(world.x - v.x) * ppu + screenWidth * 0.5f, screenHeight * 0.5f - (world.y - v.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 s) const {
  Vec3 v = ViewPosition();
  float ppu = PixelsPerUnit();
  // A screen height of zero gives a zero scale, which must not reach the divisions below.
  if (ppu <= 0) return {v.x, v.y, 0};
  return {(s.x - screenWidth * 0.5f) / ppu + v.x, (screenHeight * 0.5f - s.y) / ppu + v.y, 0};
}

Vec2 Camera::CanvasToScreen(Vec2 c) const {
  float ppc = canvasSize.y > 0 ? screenHeight / canvasSize.y : 1.0f;
  return {screenWidth * 0.5f + c.x * ppc, screenHeight * 0.5f - c.y * ppc};
}

Vec2 Camera::ScreenToCanvas(Vec2 s) const {
  float cpp = CanvasPerPixel();
  return {(s.x - screenWidth * 0.5f) * cpp, (screenHeight * 0.5f - s.y) * cpp};
}

Affine2 Camera::WorldToScreenMatrix() const {
  Vec3 v = ViewPosition();
  float ppu = PixelsPerUnit();
  Affine2 m;
  m.a = ppu; m.d = -ppu;
  // With v.x = 2, width 1280 and 72 pixels per unit, tx is 640 - 144 = 496, so world x 2 lands on
  // 640.
  m.tx = screenWidth * 0.5f - v.x * ppu;
  m.ty = screenHeight * 0.5f + v.y * ppu;
  return m;
}

Affine2 Camera::CanvasToScreenMatrix() const {
  float ppc = canvasSize.y > 0 ? screenHeight / canvasSize.y : 1.0f;
  Affine2 m;
  m.a = ppc; m.d = -ppc;
  m.tx = screenWidth * 0.5f;
  m.ty = screenHeight * 0.5f;
  return m;
}

void Camera::Shake(float duration, float strength) {
  if (duration <= 0) {
    shakeLeft_ = 0;
    shakeOffset_ = {};
    return;
  }
  shakeDuration_ = duration;
  shakeLeft_ = duration;
  shakeStrength_ = strength;
}

void Camera::UpdateShake(float dt, Random& random) {
  if (shakeLeft_ <= 0) return;
  shakeLeft_ -= dt;
  if (shakeLeft_ <= 0) {
    shakeLeft_ = 0;
    shakeOffset_ = {};
    return;
  }
  // The divisor is above zero here, as Shake() starts a countdown only from a positive duration.
  float fade = shakeLeft_ / shakeDuration_;
  shakeOffset_ = random.InsideUnitCircle() * (shakeStrength_ * fade);
}

}  // namespace eng
