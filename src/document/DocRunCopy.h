#pragma once
// The copy between the document and a run engine as tables of field pairs. A pair names a
// source and a destination, each a member of its object or a process-wide value, and an
// element range when they are arrays; both sides must hold the same element type, so a
// pair is a plain copy of bytes. The special cases (images, iR compensation, the impedance
// cache, the date and the settings after a run) are code beside the tables.
//
//   RUNCOPY_IN(m_fInitE, m_fInitE)                    document member -> engine member
//   RUNCOPY_IN_G(g_nLineFrequency, m_nLineFrequency)  process-wide value -> engine member
//   RUNCOPY_IN_N(m_afStepE, 0, m_fStepE, 0, 6)        six elements from index 0 to index 0
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class CRoDoc;
class CRunEngine;

// Build's version number, stored with the data a run makes.
extern int32_t g_nProgramVersion;

namespace runcopy {

// Where a pair's side lives: a member of an object or a process-wide value.
template <auto P> struct Place;
template <class C, class T, T C::*P> struct Place<P> {
    using Value = T;
    template <class O> static const void* In(const O& o) { return &(o.*P); }
    template <class O> static void* In(O& o) { return &(o.*P); }
};
template <class T, T* P> struct Place<P> {
    using Value = T;
    template <class O> static const void* In(const O&) { return P; }
    template <class O> static void* In(O&) { return P; }
};

template <class V> using Element = std::remove_all_extents_t<V>;
template <class V> constexpr std::size_t Extent = std::is_array_v<V> ? std::extent_v<V> : 1;

// One pair: count elements of the source from index `fromAt` to the destination from `toAt`.
template <class From, class To> struct FieldPair {
    const char* name; // the source's name
    const void* (*from)(const From&);
    void* (*to)(To&);
    std::size_t bytes;
    bool isFloat; // single-precision values (for tests that fill the sources)
};

template <class From, class To, auto F, auto T, std::size_t FromAt, std::size_t ToAt, std::size_t N>
constexpr FieldPair<From, To> MakePair(const char* name)
{
    using FV = typename Place<F>::Value;
    using TV = typename Place<T>::Value;
    using E = Element<FV>;
    static_assert(std::is_same_v<E, Element<TV>>, "both sides of a pair hold the same type");
    static_assert(std::is_trivially_copyable_v<E>, "pairs copy plain values");
    static_assert(FromAt + N <= Extent<FV> && ToAt + N <= Extent<TV>, "element range in bounds");
    return FieldPair<From, To>{
        name,
        [](const From& o) -> const void* {
            return static_cast<const E*>(Place<F>::In(o)) + FromAt;
        },
        [](To& o) -> void* { return static_cast<E*>(Place<T>::In(o)) + ToAt; },
        sizeof(E) * N,
        std::is_same_v<E, float>,
    };
}

template <class From, class To>
void Apply(const FieldPair<From, To>* pairs, std::size_t count, const From& from, To& to)
{
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(pairs[i].to(to), pairs[i].from(from), pairs[i].bytes);
}

using InPair = FieldPair<CRoDoc, CRunEngine>;
using BackPair = FieldPair<CRunEngine, CRoDoc>;

// Copied into the engine before a run, in order.
extern const InPair kToEngine[];
extern const std::size_t kToEngineCount;
// Copied back after a run that was carried out, in order.
extern const BackPair kToDocument[];
extern const std::size_t kToDocumentCount;

} // namespace runcopy

#define RUNCOPY_IN(d, e) RUNCOPY_IN_N(d, 0, e, 0, 1)
#define RUNCOPY_IN_N(d, da, e, ea, n)                                                              \
    runcopy::MakePair<CRoDoc, CRunEngine, &CRoDoc::d, &CRunEngine::e, da, ea, n>(#d)
#define RUNCOPY_IN_G(g, e) runcopy::MakePair<CRoDoc, CRunEngine, &g, &CRunEngine::e, 0, 0, 1>(#g)
#define RUNCOPY_IN_GN(g, ga, e, ea, n)                                                             \
    runcopy::MakePair<CRoDoc, CRunEngine, &g, &CRunEngine::e, ga, ea, n>(#g)
#define RUNCOPY_BACK(e, d) RUNCOPY_BACK_N(e, 0, d, 0, 1)
#define RUNCOPY_BACK_N(e, ea, d, da, n)                                                            \
    runcopy::MakePair<CRunEngine, CRoDoc, &CRunEngine::e, &CRoDoc::d, ea, da, n>(#e)
#define RUNCOPY_BACK_G(g, d) runcopy::MakePair<CRunEngine, CRoDoc, &g, &CRoDoc::d, 0, 0, 1>(#g)
