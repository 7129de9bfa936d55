#pragma once

// Sound files that many screens play.
namespace sound_files {

// The click of a decision (a button, a tap that moves on).
constexpr const char* kDecide = "sounds/web/se/dec.mp3";

}  // namespace sound_files
