#pragma once
// Puts every process-wide setting of the document core back to its value before the first
// document, so a test sees a fresh start. The busy-wait calibration counts as done (it costs
// a few hundred milliseconds) unless asked for.
namespace vnk::test {
void FreshSettings(bool calibrated = true);
}
