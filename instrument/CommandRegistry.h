#pragma once
// The instrument's command table. Each command handler registers itself from its own file
// (instrument/Cmd*.cpp) with a static registrar, so techniques add commands and their data
// streams without touching the framework:
//
//   static const CommandRegistrar reg63(63, 0, "accessory query",
//       [](InstrumentSession& s, const CommandFrame&) { s.Reply({s.State().accessoryCode}); });
//
// Frames are dispatched on (code, count): a handler registered with kAnyCount serves every
// count of its code that has no exact entry. Before the handler runs, the dispatcher keeps the
// frame's words as its code's latest (InstrumentState::lastWords), so handlers and the cell
// model read the settings from there and no handler records them itself.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class InstrumentSession;

struct CommandFrame {
    uint16_t code = 0;
    int count = -1; // -1: the code came without a count word
    std::vector<uint16_t> words;
    uint16_t Word(size_t i) const { return i < words.size() ? words[i] : 0; }
    // A 32-bit value sent as two words, low word first.
    uint32_t Long(size_t i) const { return Word(i) | (uint32_t(Word(i + 1)) << 16); }
};

using CommandHandler = std::function<void(InstrumentSession&, const CommandFrame&)>;

constexpr int kAnyCount = -2;

// The handler of a setting the instrument only takes: the dispatcher keeps the words of every
// frame it hands to a handler (InstrumentState::lastWords), so there is nothing more to do.
inline void TakeSetting(InstrumentSession&, const CommandFrame&) {}

class CommandRegistry {
public:
    struct Entry {
        std::string name;
        CommandHandler handler;
    };

    static CommandRegistry& Instance();
    void Register(uint16_t code, int count, std::string name, CommandHandler handler);
    // A command that an instrument of one model answers in its own way (before the common
    // entry of that code and count).
    void RegisterForModel(int32_t model, uint16_t code, int count, std::string name,
                          CommandHandler handler);
    const Entry* Find(uint16_t code, int count) const;
    const Entry* Find(uint16_t code, int count, int32_t model) const;
    // The code is known only with a count word (never alone): its count is worth waiting for.
    bool NeedsCount(uint16_t code) const;
    // Registrations that named a (model,) code and count already taken: which of the two
    // serves would depend on the order the files' static registrars run in.
    const std::vector<std::string>& Clashes() const { return m_clashes; }

private:
    std::map<std::pair<uint16_t, int>, Entry> m_entries;
    std::map<std::pair<int32_t, std::pair<uint16_t, int>>, Entry> m_modelEntries;
    std::vector<std::string> m_clashes;
};

struct CommandRegistrar {
    CommandRegistrar(uint16_t code, int count, const char* name, CommandHandler handler)
    {
        CommandRegistry::Instance().Register(code, count, name, std::move(handler));
    }
    CommandRegistrar(int32_t model, uint16_t code, int count, const char* name,
                     CommandHandler handler)
    {
        CommandRegistry::Instance().RegisterForModel(model, code, count, name, std::move(handler));
    }
};
