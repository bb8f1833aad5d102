// Small helpers the collection's panels share: their colours, the element names of the card art and
// the click sound.
#pragma once

#include "engine/Math.h"
#include "game/audio/AudioManager.h"

namespace collectionkit {

inline const eng::Color kGreen = eng::Color::FromBytes(0x7c, 0xc8, 0x4a);
inline const eng::Color kYellow = eng::Color::FromBytes(0xff, 0xd2, 0x3f);
inline const eng::Color kRed = eng::Color::FromBytes(0xf0, 0x6a, 0x5a);

// The card art's element names, fire (0) to dark (5).
inline const char* const kElementNames[] = {"fire", "poison", "ice", "wind", "electric", "dark"};

inline void Play(const char* key) {
    if (auto* am = AudioManager::Instance) am->PlaySound(key, 1);
}

}  // namespace collectionkit
