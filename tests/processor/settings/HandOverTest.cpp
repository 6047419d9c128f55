// How engine settings travel from writers to the audio thread.

#include "processor/settings/EngineSettingsStore.h"
#include "processor/settings/LatestValueMailbox.h"

#include "engine/Granulizer.h"

#include <gtest/gtest.h>

#include <thread>

TEST (LatestValueMailbox, HasNothingNewUntilSomethingIsPublished)
{
    // The value given at construction is not reported as new: takeLatest gives nullptr until the
    // first publish.
    LatestValueMailbox<int> mailbox (0);
    EXPECT_EQ (mailbox.takeLatest(), nullptr);
}

TEST (LatestValueMailbox, GivesTheNewestValueOnce)
{
    LatestValueMailbox<int> mailbox (0);
    // Three publishes before any read: only the newest survives.
    mailbox.publish (1);
    mailbox.publish (2);
    mailbox.publish (3);

    const auto* latest = mailbox.takeLatest();
    ASSERT_NE (latest, nullptr);
    EXPECT_EQ (*latest, 3);
    // Once the newest value has been taken, another take gives nullptr until the next publish.
    EXPECT_EQ (mailbox.takeLatest(), nullptr);

    mailbox.publish (4);
    latest = mailbox.takeLatest();
    ASSERT_NE (latest, nullptr);
    EXPECT_EQ (*latest, 4);
}

TEST (LatestValueMailbox, ValueTakenStaysIntactWhileTheWriterGoesOn)
{
    LatestValueMailbox<int> mailbox (0);
    mailbox.publish (1);
    const auto* taken = mailbox.takeLatest();

    // Eight more publishes must not overwrite the record the reader is holding.
    for (int value = 2; value < 10; ++value)
        mailbox.publish (value);

    EXPECT_EQ (*taken, 1);
    // The next take then gives the newest of those publishes.
    EXPECT_EQ (*mailbox.takeLatest(), 9);
}

TEST (LatestValueMailbox, ReaderNeverSeesATornRecord)
{
    struct Record
    {
        // 256 ints make each copy long enough for a write to overlap a read. Every value in a
        // record equals its generation number.
        std::array<int, 256> values {};
    };

    LatestValueMailbox<Record> mailbox (Record {});
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        Record record;

        // The writer publishes generations 1 to 19999 without pause.
        for (int generation = 1; generation < 20000; ++generation)
        {
            record.values.fill (generation);
            mailbox.publish (record);
        }

        done = true;
    });

    int lastSeen = 0;
    bool consistent = true, ordered = true;

    while (! done.load())
    {
        if (const auto* record = mailbox.takeLatest())
        {
            const auto first = record->values.front();

            // A record mixing two publishes would hold two different values.
            for (auto value : record->values)
                consistent = consistent && value == first;

            // Strictly increasing generations mean no record is older than one already seen and
            // none is handed out twice.
            ordered = ordered && first > lastSeen;
            lastSeen = first;
        }
    }

    // The writer is joined before checking.
    writer.join();
    EXPECT_TRUE (consistent);
    EXPECT_TRUE (ordered);
}

//==============================================================================
class EngineSettingsStoreTest : public ::testing::Test
{
protected:
    static EngineSettings builtSettings()
    {
        EngineSettings settings;
        // A non-default feedback lets the first test tell the built settings from defaults.
        settings.diffusers[0].feed = 0.5f;
        return settings;
    }

    // Built with 44.1 kHz and 176400, which the layout checks below treat as the buffer length in
    // samples that grains must fit inside.
    EngineSettingsStore store { builtSettings(), 44100.0, 176400 };
};

TEST_F (EngineSettingsStoreTest, StartsWithTheBuiltSettingsAndNothingPending)
{
    // The built settings start as revision 1, and nothing is pending for the reader.
    EXPECT_EQ (store.read().diffusers[0].feed, 0.5f);
    EXPECT_EQ (store.read().revision, 1u);
    EXPECT_EQ (store.takeLatest(), nullptr);
    EXPECT_EQ (store.getSampleRate(), 44100.0);
}

TEST_F (EngineSettingsStoreTest, PublishesEachEditAsAWholeRecord)
{
    // Two edits before a take arrive in one record carrying both changes. Each edit adds one
    // revision, so 1 + 2 = 3.
    store.edit ([] (EngineSettings& s) { s.resonators[2][1].freq = 440.0f; });
    store.edit ([] (EngineSettings& s) { s.resonators[3][0].feed = 0.25f; });

    const auto* latest = store.takeLatest();
    ASSERT_NE (latest, nullptr);
    EXPECT_EQ (latest->resonators[2][1].freq, 440.0f);
    EXPECT_EQ (latest->resonators[3][0].feed, 0.25f);
    EXPECT_EQ (latest->revision, 3u);
    EXPECT_EQ (store.read().resonators[2][1].freq, 440.0f);
}

TEST_F (EngineSettingsStoreTest, DrawsALayoutOnlyWhereTheLayoutChanged)
{
    // Density and size change on granulizer [1][0], and only speed changes on [2][1].
    store.edit ([] (EngineSettings& s)
    {
        s.granulizers[1][0].settings.density = 12;
        s.granulizers[1][0].settings.size = 3000.0f;
        s.granulizers[2][1].settings.speed = 1.5f;    // no new layout for speed
    });

    const auto settings = store.read();
    const auto& changed = settings.granulizers[1][0];

    EXPECT_EQ (changed.layoutGeneration, 1u);
    EXPECT_EQ (changed.layout.density, 12);

    for (int slot = 0; slot < 12; ++slot)
    {
        // Every slot of the new layout starts at or after 0 and ends before 176400.
        EXPECT_GE (changed.layout.nextStart[(size_t) slot], 0);
        EXPECT_LT (changed.layout.nextStart[(size_t) slot] + changed.layout.nextLength[(size_t) slot], 176400);
    }

    EXPECT_EQ (settings.granulizers[2][1].layoutGeneration, 0u);
    EXPECT_EQ (settings.granulizers[0][0].layoutGeneration, 0u);

    // The same settings again: no new layout.
    store.edit ([] (EngineSettings& s) { s.granulizers[1][0].settings.envelope = 2; });
    EXPECT_EQ (store.read().granulizers[1][0].layoutGeneration, 1u);

    store.edit ([] (EngineSettings& s) { s.granulizers[1][0].settings.amp_rnd = 0.5f; });
    // Changing amp_rnd does draw a new layout, so the generation goes to 2.
    EXPECT_EQ (store.read().granulizers[1][0].layoutGeneration, 2u);
}

TEST_F (EngineSettingsStoreTest, LayoutsFitTheBufferOfThePreparedRate)
{
    // 96 kHz with a buffer of 384001 samples.
    store.setSampleRate (96000.0, 384001);
    EXPECT_EQ (store.getSampleRate(), 96000.0);

    store.edit ([] (EngineSettings& s)
    {
        s.granulizers[0][0].settings.density = 64;
        s.granulizers[0][0].settings.size = 300000.0f;
    });

    const auto layout = store.read().granulizers[0][0].layout;

    // For density 64 and size 300000, each start must stay below 384001 - 300000 = 84001 so the
    // whole grain fits.
    for (int slot = 0; slot < 64; ++slot)
        EXPECT_LT (layout.nextStart[(size_t) slot], 384001 - 300000);
}

TEST_F (EngineSettingsStoreTest, WritersLayoutsAndRevisionsAreTheStoresOwn)
{
    store.edit ([] (EngineSettings& s)
    {
        // The store ignores these writes: it sets the revision itself (here 2) and leaves the
        // layout generation at 0.
        s.revision = 99;
        s.granulizers[0][1].layoutGeneration = 7;
    });

    EXPECT_EQ (store.read().revision, 2u);
    EXPECT_EQ (store.read().granulizers[0][1].layoutGeneration, 0u);
}

TEST_F (EngineSettingsStoreTest, FailedEditChangesNothing)
{
    // The exception reaches the caller. The change made before the throw is neither kept in the
    // store nor published.
    EXPECT_THROW (store.edit ([] (EngineSettings& s)
                  {
                      s.diffusers[1].feed = 0.9f;
                      throw std::runtime_error ("cannot read");
                  }),
                  std::runtime_error);

    EXPECT_EQ (store.read().diffusers[1].feed, 0.0f);
    EXPECT_EQ (store.takeLatest(), nullptr);
}

TEST_F (EngineSettingsStoreTest, DampingReadsAsTheBlocksOnceABlockRan)
{
    // The built settings read a damping of 1.
    EXPECT_EQ (store.read().diffusers[0].damp, 1.0f);

    // A block ran with the first settings: it imposed the block damping.
    store.markProcessed (1);
    // markProcessed takes the revision a block ran with. After revision 1 has run, damping reads
    // as blockDamping.
    EXPECT_EQ (store.read().diffusers[0].damp, EngineSettingsStore::blockDamping);

    // A restored damping holds until the next block has run with it...
    store.edit ([] (EngineSettings& s) { s.diffusers[0].damp = 0.3f; });
    EXPECT_EQ (store.read().diffusers[0].damp, 0.3f);
    // Only the diffuser whose damping was written shows it. The other still reads the block value.
    EXPECT_EQ (store.read().diffusers[1].damp, EngineSettingsStore::blockDamping);

    // ...also across an edit of something else...
    store.edit ([] (EngineSettings& s) { s.diffusers[0].feed = 0.6f; });
    EXPECT_EQ (store.read().diffusers[0].damp, 0.3f);

    // ...and a block that still ran with the settings from before it.
    store.markProcessed (1);
    // A block marked with an older revision than the write leaves the written damping in place.
    EXPECT_EQ (store.read().diffusers[0].damp, 0.3f);

    // A block with the restored settings, or later ones, imposed its own.
    store.markProcessed (2);
    // Marking revision 2, the one carrying the write, brings back blockDamping.
    EXPECT_EQ (store.read().diffusers[0].damp, EngineSettingsStore::blockDamping);

    // Writing the same damping again counts as a new write.
    store.edit ([] (EngineSettings& s) { s.diffusers[0].damp = 0.3f; });
    EXPECT_EQ (store.read().diffusers[0].damp, 0.3f);
}

TEST_F (EngineSettingsStoreTest, WritersOnManyThreadsEachGetTheirEditIn)
{
    std::vector<std::thread> writers;

    for (int chain = 0; chain < 4; ++chain)
    {
        // Four threads make 200 edits each, and each thread writes only its own chain.
        writers.emplace_back ([this, chain]
        {
            for (int i = 1; i <= 200; ++i)
                store.edit ([chain, i] (EngineSettings& s) { s.resonators[(size_t) chain][0].freq = (float) i; });
        });
    }

    for (auto& writer : writers)
        writer.join();

    const auto settings = store.read();
    // No edit is lost: 1 + 4 × 200 = 801.
    EXPECT_EQ (settings.revision, 801u);

    for (int chain = 0; chain < 4; ++chain)
        EXPECT_EQ (settings.resonators[(size_t) chain][0].freq, 200.0f);
}
