#pragma once
// Asking the instrument on the line whether it is of a given model, in a way no slowness of
// the computer or the adapter can mislead: a sync byte, the model's ID byte and a second sync
// go out together, and each answer is awaited up to kReadByteLimitMs. Any instrument echoes
// the first sync; it then acknowledges the ID (or stays silent) before it echoes the second,
// since it answers in order. So an acknowledge between the two echoes is the model's, and the
// second echo without one is a refusal, however late either came.
#include <cstdint>

class CSerialLink;

enum class ModelAnswer { Taken, Refused, Silent };

// Asks for link.m_nModel; g_bLinkOk is set when the model is taken. The instrument then waits
// for a new handshake (a command sender's own).
ModelAnswer ProbeModel(CSerialLink& link);
