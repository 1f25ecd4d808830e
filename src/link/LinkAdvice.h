#pragma once
// What a box that says the link failed adds after its sentence: what to check, and that what
// the user sees is not lost.
inline constexpr const char* kLinkFailedAdvice =
    "\n\nCheck that the instrument is switched on and that its cable is connected, then try "
    "again. The data shown are kept.";
