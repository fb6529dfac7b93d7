// Frame time: game time (scaled by the time scale), real time, the frame's durations and the frame count.
#pragma once

namespace vt {

class GameTime {
 public:
  // Advances by dt seconds of real time; game time advances by dt * TimeScale().
  void Advance(double dt) {
    unscaledDelta_ = dt;
    delta_ = dt * timeScale_;
    unscaled_ += dt;
    time_ += delta_;
    ++frame_;
  }

  double Time() const { return time_; }          // game seconds since start
  double RealTime() const { return unscaled_; }  // real seconds since start
  float DeltaTime() const { return static_cast<float>(delta_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  long long FrameCount() const { return frame_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

  // Tolerance for comparing accumulated times with authored durations.
  static constexpr double kEpsilon = 1e-6;

 private:
  double time_ = 0, unscaled_ = 0, delta_ = 0, unscaledDelta_ = 0;
  long long frame_ = 0;
  float timeScale_ = 1;
};

}  // namespace vt
