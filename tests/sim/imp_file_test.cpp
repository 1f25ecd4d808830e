// .imp files: the written layout byte for byte, the older layout, and damaged or hostile
// files refused with the circuit in memory unchanged.
#include "CircuitBuilder.h"
#include "platform/LittleEndian.h"
#include "sim/ImpFile.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace circuit;
using vnk::test::CircuitBuilder;

// Two terminals, one resistor and two wires.
void OneResistor(CircuitBuilder& b)
{
    // Terminals take nodes 1 and 2, so r is 3. A link's sign tells the sides apart: +1 ends up in
    // node 3's left list and -2 in its right one.
    const int r = b.Add(CET_RESISTOR, 47);
    b.Wire(1, -r);
    b.Wire(r, -2);
}

// Goes through the writer, so two circuits compare equal when their files would. Whole arrays are
// copied, along with the counts that say how much of them is in use.
std::vector<uint8_t> Bytes(CImpSim& s)
{
    ImpCircuit c;
    c.nNodes = s.m_nNodes;
    c.nWires = s.m_nWires;
    std::copy(std::begin(s.m_elements), std::end(s.m_elements), c.nodes);
    std::copy(std::begin(s.m_wires), std::end(s.m_wires), c.wires);
    return WriteImpBytes(c);
}

// The cast from unsigned restores negative links such as -3. Four bytes must exist from the given
// offset on.
int32_t I32At(const std::vector<uint8_t>& b, size_t at)
{
    return int32_t(vnk::LoadU32(b.data() + at));
}

TEST(ImpFile, WritesTheLayoutByteForByte)
{
    CircuitBuilder b;
    OneResistor(b);
    const std::vector<uint8_t> bytes = Bytes(b.Sim());
    // 11 signature bytes, a 4-byte wire count, 2 wires of 180, a 4-byte node word and 3 nodes of
    // 276: 11 + 4 + 360 + 4 + 828 = 1207.
    ASSERT_EQ(bytes.size(), 1207u);
    EXPECT_EQ(std::memcmp(bytes.data(), "VNK_imp_sim", 11), 0);
    EXPECT_EQ(I32At(bytes, 11), 2);          // wires
    EXPECT_EQ(I32At(bytes, 15), 1);          // wire 1: +1 ...
    EXPECT_EQ(I32At(bytes, 19), -3);         // ... to -3
    // Version times 1000 plus the node count: version 1 with 3 nodes.
    EXPECT_EQ(I32At(bytes, 15 + 360), 1003); // node word
    // 19 is the signature, wire count and node word together, 360 the wires; two terminal records
    // come first, so r is 931.
    const size_t r = 19 + 360 + 2 * 276;     // node 3
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + r)), "R");
    EXPECT_EQ(I32At(bytes, r + 12), CET_RESISTOR);
    EXPECT_EQ(vnk::LoadF32(bytes.data() + r + 28), 47.0f);
    // The count sits at +108 and slot 0 at +112; entries start at slot 1, hence +116. The right
    // list repeats this 84 bytes further on.
    EXPECT_EQ(I32At(bytes, r + 108), 1); // left list: one entry ...
    EXPECT_EQ(I32At(bytes, r + 116), 1); // ... slot 1 = +1
    EXPECT_EQ(I32At(bytes, r + 192), 1);
    EXPECT_EQ(I32At(bytes, r + 200), -2);
    // The stored fixture reads back and writes the same bytes.
    std::vector<uint8_t> golden;
    ASSERT_TRUE(
        vnk::ReadFileBytes(std::string(VNK_FIXTURES_DIR) + "/circuit/one-resistor.imp", golden));
    EXPECT_EQ(golden, bytes);
}

TEST(ImpFile, ReadsBackThroughTheObjectAndTheOldLayout)
{
    vnk::test::TempFolder dir;
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    OneResistor(b);
    b.Sim().m_strFileName = dir.Path() + "/c.imp";
    ASSERT_TRUE(b.Sim().WriteFile());
    CImpSim fresh;
    fresh.m_strFileName = b.Sim().m_strFileName;
    ASSERT_EQ(fresh.ReadFile(), 1);
    EXPECT_EQ(Bytes(fresh), Bytes(b.Sim()));
    // Bytes does not take in the fit parameters, so this checks separately that reading fills them
    // from the element's value.
    EXPECT_EQ(fresh.m_fFitParams[3][0], 47.0f);

    // Version 0: 216-byte node records, a 'T' in byte 10 of the name fixes the value.
    vnk::LeWriter w;
    w.Bytes("VNK_imp_sim", 11);
    // No wires, so the node word follows at once; a plain 3 means version 0 with 3 nodes.
    w.I32(0);
    w.I32(3);
    for (int node = 1; node <= 3; ++node) {
        // Zeroed for each node, so the name ends after "R" and the 'T' in byte 10 stays out of
        // szName.
        uint8_t rec[216] = {};
        const int32_t type = node == 1 ? 90 : node == 2 ? 89 : 1;
        if (node == 3) {
            rec[0] = 'R';
            rec[10] = 'T';
        }
        vnk::StoreU32(rec + 12, uint32_t(type));
        // The value is at +24 here, where the newer record has its parameter count and keeps the
        // value at +28.
        vnk::StoreF32(rec + 24, 33.0f);
        vnk::StoreF32(rec + 40, 1.0f);
        vnk::StoreF32(rec + 44, 100.0f);
        w.Bytes(rec, sizeof rec);
    }
    ASSERT_TRUE(vnk::WriteFileBytes(dir.Path() + "/old.imp", w.Data()));
    CImpSim old;
    old.m_strFileName = dir.Path() + "/old.imp";
    ASSERT_EQ(old.ReadFile(), 1);
    const CImpSim::Element& r = old.m_elements[3];
    EXPECT_STREQ(r.szName, "R");
    EXPECT_EQ(r.bFixed[0], 1);
    EXPECT_EQ(r.nFree, 0);
    EXPECT_EQ(r.nParams, 1);
    // Being fixed, the parameter has both limits at its value 33, not at the 1 and 100 stored in
    // the record.
    EXPECT_EQ(r.fMin[0], 33.0f);
    EXPECT_EQ(r.fMax[0], 33.0f);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(ImpFile, HostileFilesAreRefusedAndChangeNothing)
{
    CircuitBuilder b;
    OneResistor(b);
    const std::vector<uint8_t> good = Bytes(b.Sim());
    const size_t node3 = 19 + 360 + 2 * 276;
    // Overwrites one 32-bit word in a copy of a valid file, so a refusal can only come from that
    // field.
    auto patched = [&](size_t at, int32_t v) {
        std::vector<uint8_t> x = good;
        vnk::StoreU32(x.data() + at, uint32_t(v));
        return x;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"shorter than the signature", {'V', 'N', 'K'}},
        {"wrong signature", patched(0, 0x41414141)},
        {"truncated node records", std::vector<uint8_t>(good.begin(), good.end() - 10)},
        {"41 wires", patched(11, 41)},
        {"negative wire count", patched(11, -1)},
        {"version 2", patched(15 + 360, 2003)},
        {"20 nodes", patched(15 + 360, 1020)},
        {"one node", patched(15 + 360, 1001)},
        {"type 11", patched(node3 + 12, 11)},
        {"terminal type changed", patched(19 + 360 + 12, 1)},
        {"4 parameters", patched(node3 + 24, 4)},
        {"20 list entries", patched(node3 + 108, 20)},
        {"a link to node 9", patched(node3 + 116, 9)},
        {"no corners", patched(15 + 8, 0)},
        {"20 corners", patched(15 + 8, 20)},
        {"an element far off the canvas", patched(node3 + 20, INT32_MIN)},
        {"a wire corner far off the canvas", patched(15 + 16 + 8, 2000000)},
    };
    vnk::test::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImpCircuit out;
        // A marker value: a reader that filled its output before finishing its checks would
        // overwrite the 7.
        out.nNodes = 7;
        EXPECT_EQ(ReadImpBytes(c.bytes, out), EImpRead::NotImpFile);
        EXPECT_EQ(out.nNodes, 7);
        // Through the object: the message, and the circuit as it was.
        vnk::test::PromptRecorder boxes;
        // A capacitor with a single wire, unlike the resistor circuit in the bad files, so even a
        // partial load would change the bytes compared below.
        CircuitBuilder held;
        const int r = held.Add(CET_CAPACITOR, 1e-6f);
        held.Wire(1, -r);
        const std::vector<uint8_t> before = Bytes(held.Sim());
        ASSERT_TRUE(vnk::WriteFileBytes(dir.Path() + "/bad.imp", c.bytes));
        held.Sim().m_strFileName = dir.Path() + "/bad.imp";
        EXPECT_EQ(held.Sim().ReadFile(), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"It is not ImpSim file!"});
        EXPECT_EQ(Bytes(held.Sim()), before);
    }
    // A file that cannot be found gets its own message, distinct from the one for bad content.
    vnk::test::PromptRecorder boxes;
    CImpSim s;
    s.m_strFileName = dir.Path() + "/missing.imp";
    EXPECT_EQ(s.ReadFile(), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"This file is not exist!"});
}

} // namespace
