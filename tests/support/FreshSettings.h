#pragma once
// Puts every process-wide setting of the document core back to its value before the first
// document, so a test sees a fresh start. The busy-wait calibration counts as done (it costs
// a few hundred milliseconds) unless asked for. The unsaved-data warning and the retrieve file,
// on in a user's new settings, are off: a test that is about them switches them on.
namespace vnk::test {
void FreshSettings(bool calibrated = true);
// The unsaved-data warning and the retrieve file off, as every test program starts.
void QuietNewUserDefaults();
} // namespace vnk::test
