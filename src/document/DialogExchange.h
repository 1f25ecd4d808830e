#pragma once
// The values a dialog edits paired with the document members they come from, each pair named
// once: the values are filled from the members when the exchange is made, and Store() copies
// them back after OK. A pair may be two arrays of one length, copied element by element.
#include <cstddef>
#include <tuple>
#include <utility>

namespace dialogexchange {

template <class To, class From> void Copy(To& to, const From& from) { to = from; }

template <class To, class From, std::size_t N> void Copy(To (&to)[N], const From (&from)[N])
{
    for (std::size_t i = 0; i < N; ++i) to[i] = from[i];
}

template <class To, class From, std::size_t... I>
void CopyEach(To& to, const From& from, std::index_sequence<I...>)
{
    (Copy(std::get<I>(to), std::get<I>(from)), ...);
}

} // namespace dialogexchange

template <class Members, class Values> class CDialogExchange {
public:
    CDialogExchange(Members members, Values values) : m_members(members), m_values(values)
    {
        dialogexchange::CopyEach(m_values, m_members, kEach);
    }
    void Store() { dialogexchange::CopyEach(m_members, m_values, kEach); }

private:
    static constexpr auto kEach = std::make_index_sequence<std::tuple_size<Members>::value>{};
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
