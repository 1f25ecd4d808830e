#pragma once
// The cursor shapes the program shows (the platform's standard ones).
namespace vnk {
enum class CursorShape { Arrow, Wait, Cross, UpArrow, SizeNS, SizeWE, Hidden };
} // namespace vnk
