// The drill's four play settings (word plays, word pause, sentence plays, sentence pause) as the window
// reads, steps and times them, and the length of a word's reading.
#pragma once

#include "common/stored_values.h"
#include "runtime/text.h"

#include <cstdint>
#include <optional>

namespace tavrimo::drill {

// Pauses are whole seconds up to the longest pause any study window takes.
inline constexpr int kLongestPause = common::kLongestPause;
// Plays counts saturate where a 16-bit counter would.
inline constexpr int kMostPlays = 32767;

enum class Spinner { WordPlays, WordPause, SentencePlays, SentencePause };

// The least and greatest value of a spinner: word plays 1 on, sentence plays 0 on, pauses 0 to 60.
int spinnerLeast(Spinner spinner);
int spinnerMost(Spinner spinner);

// A stored setting as the spinner shows it: its leading number rounded to a whole one and held within
// the spinner's bounds; a text without a number reads 0 (and so the least value).
int storedSpinnerValue(Spinner spinner, rt::TextView stored);

// A mouse press on a spinner: the left button adds 1, the right button takes 1 away; the value stays
// within the spinner's bounds. Another button leaves it as it is.
int spinnerStep(Spinner spinner, int value, int button);

// How long one reading of a word lasts, by the size of its audio file: below 5000 bytes 1000 ms, below
// 7000 bytes 1300 ms, else 1600 ms; 1600 ms while no size has been measured.
int wordReadingInterval(std::optional<std::uintmax_t> audioBytes);

} // namespace tavrimo::drill
