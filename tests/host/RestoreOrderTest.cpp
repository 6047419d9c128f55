// A saved project reopens as it was saved, whatever order the host restores
// it in: the chunk one instance saved, handed to a fresh instance in each of
// the orders hosts use and saved again at the same rate, comes back byte for
// byte, and goes on doing so over many save-and-reopen cycles.

#include "tests/host/HostBuffers.h"
#include "tests/host/PluginUnderTest.h"
#include "tests/support/ChunkBytes.h"
#include "tools/host/PluginChunk.h"

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using vesmarhost::PluginChunk;
using vesmarhost::VstPluginInstance;

namespace
{
    constexpr int blockSize = 512;

    /** The order in which a host hands a reopened instance its rate, its block
        size, its chunk and the switch-on. */
    enum class Order
    {
        rateBlockChunkOn,
        chunkRateBlockOn,
        rateBlockOnChunk,
        onAtAnotherRateChunkOffRateOn
    };

    const char* nameOf (Order order)
    {
        switch (order)
        {
            case Order::rateBlockChunkOn:               return "RateBlockChunkOn";
            case Order::chunkRateBlockOn:               return "ChunkRateBlockOn";
            case Order::rateBlockOnChunk:               return "RateBlockOnChunk";
            case Order::onAtAnotherRateChunkOffRateOn:  return "OnAtAnotherRateChunkOffRateOn";
        }

        return "?";
    }

    void PrintTo (Order order, std::ostream* out)
    {
        *out << nameOf (order);
    }

    void restoreInOrder (VstPluginInstance& plugin, Order order, double rate, const std::vector<char>& chunk)
    {
        switch (order)
        {
            case Order::rateBlockChunkOn:
                plugin.announce (rate, blockSize);
                PluginChunk::load (plugin, chunk);
                plugin.resume();
                break;

            case Order::chunkRateBlockOn:
                PluginChunk::load (plugin, chunk);
                plugin.announce (rate, blockSize);
                plugin.resume();
                break;

            case Order::rateBlockOnChunk:
                plugin.prepare (rate, blockSize);
                PluginChunk::load (plugin, chunk);
                break;

            case Order::onAtAnotherRateChunkOffRateOn:
                plugin.prepare (rate == 44100.0 ? 96000.0 : 44100.0, blockSize);
                PluginChunk::load (plugin, chunk);
                plugin.suspend();
                plugin.announce (rate, blockSize);
                plugin.resume();
                break;
        }
    }

    void processOneBlock (VstPluginInstance& plugin)
    {
        vesmarhosttest::HostBuffers buffers (vesmarhosttest::BufferLayout::separate, blockSize);
        buffers.fill();
        plugin.processReplacing (buffers.getInputs(), buffers.getOutputs(), blockSize);
    }

    /** The chunk of an instance that ran at the rate, as a project saves it. */
    std::vector<char> savedAt (double rate)
    {
        auto plugin = loadPluginUnderTest();
        plugin->prepare (rate, blockSize);
        processOneBlock (*plugin);
        return PluginChunk::save (*plugin);
    }

    /** Reopens the chunk in a fresh instance in the order given; the chunk it
        saves before and after its first block. */
    std::pair<std::vector<char>, std::vector<char>> reopen (const std::vector<char>& chunk, Order order, double rate)
    {
        auto plugin = loadPluginUnderTest();
        restoreInOrder (*plugin, order, rate, chunk);
        auto beforeBlock = PluginChunk::save (*plugin);
        processOneBlock (*plugin);
        return { std::move (beforeBlock), PluginChunk::save (*plugin) };
    }

    constexpr Order allOrders[] = { Order::rateBlockChunkOn, Order::chunkRateBlockOn,
                                    Order::rateBlockOnChunk, Order::onAtAnotherRateChunkOffRateOn };
}

class RestoreOrder : public ::testing::TestWithParam<std::tuple<Order, double>>
{
};

TEST_P (RestoreOrder, AReopenedStateSavesAgainByteForByte)
{
    const auto [order, rate] = GetParam();
    const auto saved = savedAt (rate);
    ASSERT_GT (saved.size(), 9u);

    const auto [beforeBlock, afterBlock] = reopen (saved, order, rate);
    EXPECT_EQ (vesmartest::textOf (beforeBlock), vesmartest::textOf (saved));
    EXPECT_EQ (afterBlock, saved);
}

INSTANTIATE_TEST_SUITE_P (OrdersAndRates, RestoreOrder,
                          ::testing::Combine (::testing::ValuesIn (allOrders),
                                              ::testing::Values (44100.0, 48000.0, 88200.0, 96000.0, 192000.0)),
                          [] (const auto& instance)
                          {
                              return std::string (nameOf (std::get<0> (instance.param))) + "_"
                                   + std::to_string ((int) std::get<1> (instance.param));
                          });

class RestoreCycles : public ::testing::TestWithParam<Order>
{
};

TEST_P (RestoreCycles, FortyReopeningsAt48kHzKeepTheFirstSave)
{
    const auto first = savedAt (48000.0);
    auto chunk = first;

    for (int cycle = 1; cycle <= 40; ++cycle)
    {
        chunk = reopen (chunk, GetParam(), 48000.0).second;
        ASSERT_EQ (vesmartest::textOf (chunk), vesmartest::textOf (first)) << "cycle " << cycle;
    }
}

INSTANTIATE_TEST_SUITE_P (Orders, RestoreCycles, ::testing::ValuesIn (allOrders),
                          [] (const auto& instance) { return std::string (nameOf (instance.param)); });
