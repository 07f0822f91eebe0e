#pragma once
// Frame time as the game reads it. The world advances it once per frame.
namespace engine {

struct Time {
    float deltaTime = 0;  // scaled: 0 while timeScale is 0
    float unscaledDeltaTime = 0;
    float timeScale = 1;  // 0 pauses the game clock
    double time = 0;      // scaled time since the world started
    double unscaledTime = 0;
    long long frameCount = 0;
    float maximumDeltaTime = 1.f / 3.f;  // a long stall never becomes one giant step
    int targetFrameRate = 60;
};

}  // namespace engine
