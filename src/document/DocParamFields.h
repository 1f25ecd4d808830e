#pragma once
// The field lists of the document's parameter record, in record order. Each list is expanded
// several times (setup members, data twins, the field table, the copy rules), so a field is
// named exactly once here.
//
// X(type, prefix, name, dim, rule)
//   type    int32_t or float
//   prefix  the member's type prefix: the setup member is m_<prefix><name>, its data twin
//           m_<prefix>Data<name> (m_nTechnique / m_nDataTechnique)
//   dim     empty for a single value, [n] for an array of n values
//   rule    Both    copied setup -> data and data -> setup
//           NoTwin  kept among the setup fields only; no twin, never copied
//           OneWay  has a twin; only data -> setup copies it (the reader and the plot
//                   preparation write the twin)

// Information block: 86 int32 values.
#define VNK_INFO_FIELDS(X)                                                                         \
    X(int32_t, b, Polarographic, , Both)                                                           \
    X(int32_t, b, FourElectrode, , Both)                                                           \
    X(int32_t, b, SourceExperiment, , Both)                                                        \
    X(int32_t, b, SourceDummyCell, , Both)                                                         \
    X(int32_t, b, SourceSimulation, , Both)                                                        \
    X(int32_t, b, FitAppended, , Both)                                                             \
    X(int32_t, an, GraphFlags, [2], Both)                                                          \
    X(int32_t, ab, Processed, [18], Both)                                                          \
    X(int32_t, b, Stripping, , Both)                                                               \
    X(int32_t, b, DepositionEOn, , Both)                                                           \
    X(int32_t, b, QuietEOn, , Both)                                                                \
    X(int32_t, b, PrecondOn, , Both)                                                               \
    X(int32_t, b, Precond2On, , Both)                                                              \
    X(int32_t, b, ImpFT, , Both)                                                                   \
    X(int32_t, b, E2On, , Both)                                                                    \
    X(int32_t, b, I2On, , Both)                                                                    \
    X(int32_t, b, SecondChannel, , Both)                                                           \
    X(int32_t, ab, ElectrodeOn, [8], Both)                                                         \
    X(int32_t, b, E2Scan, , Both)                                                                  \
    X(int32_t, ab, ElectrodeScan, [6], Both)                                                       \
    X(int32_t, b, E2DiffScan, , Both)                                                              \
    X(int32_t, b, SwapElectrodes, , Both)                                                          \
    X(int32_t, b, AuxRecording, , Both)                                                            \
    X(int32_t, n, InfoReserved1, , Both)                                                           \
    X(int32_t, b, QcmRecording, , Both)                                                            \
    X(int32_t, b, HasY2, , Both)                                                                   \
    X(int32_t, b, CurrentRecording, , Both)                                                        \
    X(int32_t, b, AutoSens, , Both)                                                                \
    X(int32_t, b, CurrentDensity, , Both)                                                          \
    X(int32_t, b, ScanReversed, , Both)                                                            \
    X(int32_t, b, OpenCircuit, , Both)                                                             \
    X(int32_t, b, OpenCircuit2, , Both)                                                            \
    X(int32_t, b, IndividualCells, , Both)                                                         \
    X(int32_t, n, InfoSpare, , NoTwin)                                                             \
    X(int32_t, an, GraphFlags2, [3], Both)                                                         \
    X(int32_t, b, FullCycle, , Both)                                                               \
    X(int32_t, b, FinalEEnabled, , Both)                                                           \
    X(int32_t, b, OcpAsCenter, , Both)                                                             \
    X(int32_t, b, E1PulseOn, , Both)                                                               \
    X(int32_t, b, DpaPulseCurrents, , Both)                                                        \
    X(int32_t, b, DdpaPulseCurrents, , Both)                                                       \
    X(int32_t, an, InfoReserved, [11], Both)                                                       \
    X(int32_t, n, AxisWord1, , Both)                                                               \
    X(int32_t, n, AxisWord2, , Both)

// Integer block: 76 int32 values.
#define VNK_INT_FIELDS(X)                                                                          \
    X(int32_t, n, Technique, , Both)                                                               \
    X(int32_t, n, Model, , NoTwin)                                                                 \
    X(int32_t, n, DataModel, , Both)                                                               \
    X(int32_t, n, ModelLetter, , Both)                                                             \
    X(int32_t, n, IntSpare, , NoTwin)                                                              \
    X(int32_t, n, SensitivityIndex, , Both)                                                        \
    X(int32_t, n, Sens2Index, , Both)                                                              \
    X(int32_t, n, SmplGain0, , Both)                                                               \
    X(int32_t, n, SmplGain1, , Both)                                                               \
    X(int32_t, an, ElectrodeGain, [4], Both)                                                       \
    X(int32_t, n, NoiseSignal, , Both)                                                             \
    X(int32_t, n, ImpMode, , Both)                                                                 \
    X(int32_t, n, IntReserved1, , Both)                                                            \
    X(int32_t, an, Filter, [5], Both)                                                              \
    X(int32_t, n, IntReserved2, , Both)                                                            \
    X(int32_t, b, BiasDCCurrent, , Both)                                                           \
    X(int32_t, n, Points, , Both)                                                                  \
    X(int32_t, n, AuxPoints, , OneWay)                                                             \
    X(int32_t, n, Points2, , Both)                                                                 \
    X(int32_t, n, Points3, , Both)                                                                 \
    X(int32_t, n, FirstStepPoints, , Both)                                                         \
    X(int32_t, n, FirstPoint, , Both)                                                              \
    X(int32_t, n, LastPoint, , Both)                                                               \
    X(int32_t, an, DateTime, [6], Both)                                                            \
    X(int32_t, an, SpectrumOptions, [3], Both)                                                     \
    X(int32_t, n, PlotMode, , Both)                                                                \
    X(int32_t, an, ZoomState, [4], Both)                                                           \
    X(int32_t, n, ImageMode, , Both)                                                               \
    X(int32_t, n, ImageQuantity, , Both)                                                           \
    X(int32_t, n, PlotChannel, , Both)                                                             \
    X(int32_t, n, CurrentLimitMode, , Both)                                                        \
    X(int32_t, n, ScanDirection, , Both)                                                           \
    X(int32_t, n, Positioner, , Both)                                                              \
    X(int32_t, n, SegmentFrom, , Both)                                                             \
    X(int32_t, n, SegmentTo, , Both)                                                               \
    X(int32_t, n, SpecialAnalysisChoice, , NoTwin)                                                 \
    X(int32_t, an, PeakSettings, [2], Both)                                                        \
    X(int32_t, n, PeakDefinitionChoice, , NoTwin)                                                  \
    X(int32_t, n, SwitchPolarity, , Both)                                                          \
    X(int32_t, b, XLongDirection, , Both)                                                          \
    X(int32_t, n, ProbeMode, , Both)                                                               \
    X(int32_t, n, EditorValue1, , Both)                                                            \
    X(int32_t, an, IntReserved, [4], Both)                                                         \
    X(int32_t, an, PointsPerDecade, [11], Both)                                                    \
    X(int32_t, n, IntReserved3, , Both)

// Float block: 105 float values.
#define VNK_FLOAT_FIELDS(X)                                                                        \
    X(float, f, InitE, , Both)                                                                     \
    X(float, f, SecondE, , Both)                                                                   \
    X(float, f, DiffE, , Both)                                                                     \
    X(float, f, FinalE, , Both)                                                                    \
    X(float, f, HighE, , Both)                                                                     \
    X(float, f, LowE, , Both)                                                                      \
    X(float, f, FloatReserved1, , Both)                                                            \
    X(float, f, ScanRate, , Both)                                                                  \
    X(float, f, IncrE, , Both)                                                                     \
    X(float, f, InitPN, , Both)                                                                    \
    X(float, f, Segments, , Both)                                                                  \
    X(float, f, SweepSegments, , Both)                                                             \
    X(float, f, SampleInterval, , Both)                                                            \
    X(float, f, SampleInterval2, , OneWay)                                                         \
    X(float, f, SampleIntervalParam, , Both)                                                       \
    X(float, f, Sensitivity, , Both)                                                               \
    X(float, f, FloatSpare, , NoTwin)                                                              \
    X(float, f, Sens2, , Both)                                                                     \
    X(float, af, FloatReserved, [6], Both)                                                         \
    X(float, f, QuietTime, , Both)                                                                 \
    X(float, f, PulseWidth, , Both)                                                                \
    X(float, f, PulseWidth2, , Both)                                                               \
    X(float, f, Amplitude, , Both)                                                                 \
    X(float, f, SampleWidth, , Both)                                                               \
    X(float, f, RunTime, , Both)                                                                   \
    X(float, f, PulsePeriod, , Both)                                                               \
    X(float, f, Frequency, , Both)                                                                 \
    X(float, f, Phase, , Both)                                                                     \
    X(float, f, EndCurrentRatio, , Both)                                                           \
    X(float, f, PreelectrolysisE, , Both)                                                          \
    X(float, f, HoldTime, , Both)                                                                  \
    X(float, f, FloatReserved2, , Both)                                                            \
    X(float, f, LowFreq, , Both)                                                                   \
    X(float, f, HighFreq, , Both)                                                                  \
    X(float, f, ImpEditorValue, , Both)                                                            \
    X(float, f, MeasTime, , Both)                                                                  \
    X(float, af, BandCycles, [5], Both)                                                            \
    X(float, af, Cycles2, [6], Both)                                                               \
    X(float, f, DepositionE, , Both)                                                               \
    X(float, f, QuietE, , Both)                                                                    \
    X(float, f, DepositionTime, , Both)                                                            \
    X(float, f, FloatReserved3, , Both)                                                            \
    X(float, f, RunValue, , NoTwin)                                                                \
    X(float, f, FloatReserved4, , Both)                                                            \
    X(float, f, RdeRate, , Both)                                                                   \
    X(float, f, Current, , Both)                                                                   \
    X(float, f, AnodicCurrent, , Both)                                                             \
    X(float, f, ImpedanceSetpoint, , Both)                                                         \
    X(float, f, FloatReserved5, , Both)                                                            \
    X(float, f, FloatReserved6, , Both)                                                            \
    X(float, f, PrecondE, [3], Both)                                                               \
    X(float, f, PrecondT, [3], Both)                                                               \
    X(float, af, PeakSettings, [3], Both)                                                          \
    X(float, f, ElectrodeArea, , Both)                                                             \
    X(float, f, DepositionCharge, , Both)                                                          \
    X(float, f, ProbeE, , Both)                                                                    \
    X(float, f, ProbeEOn, , Both)                                                                  \
    X(float, f, SubstrateE, , Both)                                                                \
    X(float, f, SubstrateEOn, , Both)                                                              \
    X(float, f, PulseE, , Both)                                                                    \
    X(float, f, Pulse2E, , Both)                                                                   \
    X(float, f, PulseDuration, , Both)                                                             \
    X(float, f, Pulse2Duration, , Both)                                                            \
    X(float, f, DelayTime, , Both)                                                                 \
    X(float, f, IncrDist, , Both)                                                                  \
    X(float, f, IncrTime, , Both)                                                                  \
    X(float, f, XDist, , Both)                                                                     \
    X(float, f, YDist, , Both)                                                                     \
    X(float, f, MaxIncr, , Both)                                                                   \
    X(float, f, TipRadius, , Both)                                                                 \
    X(float, f, InfiniteDistCurrent, , Both)                                                       \
    X(float, f, WithdrawDist, , Both)                                                              \
    X(float, f, EndCurrentLevel, , Both)                                                           \
    X(float, f, CurrentLimitHigh, , Both)                                                          \
    X(float, f, TotalPoints, , Both)                                                               \
    X(float, f, FloatReserved7, , Both)                                                            \
    X(float, f, FloatReserved8, , Both)                                                            \
    X(float, f, ImageXFrom, , Both)                                                                \
    X(float, f, ImageXTo, , Both)                                                                  \
    X(float, f, ImageYFrom, , Both)                                                                \
    X(float, f, ImageYTo, , Both)                                                                  \
    X(float, f, FloatReserved9, , Both)                                                            \
    X(float, f, FloatReserved10, , Both)                                                           \
    X(float, f, CrystalFrequency, , Both)                                                          \
    X(float, f, FloatReserved11, , Both)

// The six step and sweep arrays.
#define VNK_ARRAY_FIELDS(X)                                                                        \
    X(int32_t, an, SegmentEnd, [12], Both)                                                         \
    X(float, af, StepE, [20], Both)                                                                \
    X(float, af, StepTime, [6], Both)                                                              \
    X(float, af, SweepStartE, [6], Both)                                                           \
    X(float, af, SweepEndE, [6], Both)                                                             \
    X(float, af, SweepRate, [6], Both)

// The strings. The setup set has nine; the data set has ten: its reference-electrode name
// (rule DataOnly) is the twin of the process-wide g_strRefElectrode.
#define VNK_STRING_FIELDS(X)                                                                       \
    X(std::string, str, TechCode, , Both)                                                          \
    X(std::string, str, TechName, , Both)                                                          \
    X(std::string, str, Header, , Both)                                                            \
    X(std::string, str, Note, , Both)                                                              \
    X(std::string, astr, PlotText, [4], Both)                                                      \
    X(std::string, str, RefElectrode, , DataOnly)                                                  \
    X(std::string, str, SerialNumber, , Both)
