#pragma once
// The stand-in's game: a car driving a loop in a race, or turning on a stand in the front end,
// watched by the game's own camera. Time advances by the fixed frame time scaled by the game
// speed, so every run with the same input gives the same frames.
#include "camera/CameraMath.h"

namespace vantor::standin {

// The race loop: an ellipse around the origin, driven anticlockwise seen from above.
inline constexpr double kLoopRadiusX = 80.0;
inline constexpr double kLoopRadiusY = 40.0;
inline constexpr double kCarSpeed = 25.0;     // metres per second of game time
inline constexpr double kTurntableRate = 0.5; // radians per second of game time
inline constexpr double kDayLength = 240.0;   // seconds of game time at update rate 1

struct GameWorld {
    bool started = true;                    // false while loading: nothing moves yet
    bool held = false;                      // held still by a scenario: nothing moves
    double loopAngle = -1.5707963267948966; // starts south of the origin, heading +X
    double turntable = 0.6;
    double raceTime = 0;
    double gameTime = 0; // the world's clock, summed in double; it drives the rain
};

// Car matrices: forward along row 0, left along row 1, up along row 2, position in row 3 (its
// origin on the ground, between the axles).
Matrix4 CarOnLoop(double angle);
Matrix4 CarOnTurntable(double heading);

// One frame of the game: reads the frame time, game speed, game state and the time object from
// host memory, advances the world, and writes the active car's matrix (the race car's matrix,
// or the front-end car's rows) and the time of day.
void StepGame(GameWorld& world);

// The matrix of the car drawn in the current state, and whether there is one.
bool CurrentCar(Matrix4& car);

// The game's own view for its player camera: a chase camera in a race, a fixed one in the front
// end, an overview otherwise.
Matrix4 GameCameraView();

} // namespace vantor::standin
