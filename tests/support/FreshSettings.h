#pragma once
// Puts every process-wide setting of the document core back to its value before the first
// document, so a test sees a fresh start. The busy-wait calibration counts as done (it costs
// a few hundred milliseconds) unless asked for. The unsaved-data warning, on in a user's new
// settings, is off: a test that is about its questions switches it on.
namespace vnk::test {
void FreshSettings(bool calibrated = true);
// The unsaved-data warning off, as every test program starts.
void QuietUnsavedDataQuestions();
} // namespace vnk::test
