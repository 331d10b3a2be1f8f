// The kernel's shared pseudo-random draw.
//
//   uniformRandom()   a float in [0, 1]: the next state of one process-wide 32-bit linear congruential
//                     generator (state * 1664525 + 1013904223, starting from 0, never reseeded) times 2^-32
//                     in single precision; exactly 1.0 for the largest states
//
// Every caller in the process draws from the one sequence, so what a caller sees depends on every draw
// made before it. Each draw advances the state by one atomic read-modify-write: draws from several
// threads never lose or repeat an update. It cannot fail.
#pragma once

namespace meshkernel {

float uniformRandom();

}  // namespace meshkernel
