#pragma once
// The values a dialog edits paired with the document members they come from, each pair named
// once: the values are filled from the members when the exchange is made, and Store() copies
// them back after OK.
#include <tuple>

template <class Members, class Values> class CDialogExchange {
public:
    CDialogExchange(Members members, Values values) : m_members(members), m_values(values)
    {
        m_values = m_members;
    }
    void Store() { m_members = m_values; }

private:
    Members m_members;
    Values m_values;
};

template <class... M, class... V>
CDialogExchange<std::tuple<M&...>, std::tuple<V&...>> Exchange(std::tuple<M&...> members,
                                                               std::tuple<V&...> values)
{
    static_assert(sizeof...(M) == sizeof...(V), "each member pairs with one value");
    return {members, values};
}
