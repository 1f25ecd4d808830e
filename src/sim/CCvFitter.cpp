#include "sim/CCvFitter.h"

CCvFitter::CCvFitter() = default;
CCvFitter::~CCvFitter() = default;
