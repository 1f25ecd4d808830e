/*
 * Holds the command handlers in two tables, one common and one per instrument model, and finds the
 * handler for a code and count. A lookup with a model tries that model's table first, then the
 * common one, where an exact count goes before kAnyCount. Registering a key that is taken adds a
 * line to the clash list and then replaces the earlier handler.
 */
#include "CommandRegistry.h"

CommandRegistry& CommandRegistry::Instance()
{
    // Built on the first call, so registrars in other files can use it whatever order the static
    // objects are initialised in.
    static CommandRegistry registry;
    return registry;
}

void CommandRegistry::Register(uint16_t code, int count, std::string name, CommandHandler handler)
{
    const auto [it, added] = m_entries.try_emplace({code, count});
    if (!added)
        m_clashes.push_back(std::to_string(code) + "/" + std::to_string(count) + ": " +
                            it->second.name + ", " + name);
    // Has to follow the clash text, which still needs the old entry's name and the new name before
    // it is moved from.
    it->second = Entry{std::move(name), std::move(handler)};
}

const CommandRegistry::Entry* CommandRegistry::Find(uint16_t code, int count) const
{
    auto it = m_entries.find({code, count});
    if (it == m_entries.end()) it = m_entries.find({code, kAnyCount});
    return it == m_entries.end() ? nullptr : &it->second;
}

void CommandRegistry::RegisterForModel(int32_t model, uint16_t code, int count, std::string name,
                                       CommandHandler handler)
{
    const auto [it, added] = m_modelEntries.try_emplace({model, {code, count}});
    if (!added)
        m_clashes.push_back("model " + std::to_string(model) + " " + std::to_string(code) + "/" +
                            std::to_string(count) + ": " + it->second.name + ", " + name);
    it->second = Entry{std::move(name), std::move(handler)};
}

const CommandRegistry::Entry* CommandRegistry::Find(uint16_t code, int count, int32_t model) const
{
    const auto it = m_modelEntries.find({model, {code, count}});
    return it != m_modelEntries.end() ? &it->second : Find(code, count);
}

bool CommandRegistry::NeedsCount(uint16_t code) const
{
    if (m_entries.count({code, -1}) || m_entries.count({code, kAnyCount})) return false;
    // Counts -1 and -2 sort before 0, so this finds the code's first counted entry or a higher
    // code. Code 13, registered only with count 37, gives true.
    const auto it = m_entries.lower_bound({code, 0});
    return it != m_entries.end() && it->first.first == code;
}
