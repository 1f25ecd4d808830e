#pragma once
// The fixture of the AC and hydrodynamic voltammetry runs: vnk-instrument with the redox
// couple for each test, on the family's base fixture.
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

class AcCellTest : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
};
