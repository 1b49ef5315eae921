// A resampler reused from play to play converts exactly as a new one: nothing of an earlier signal is
// left in it, and it stands in the same phase.
#include "media/resampler.h"
#include "media/voice.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

using media::detail::ChainPool;
using media::detail::Resampler;

// Speech-like test signals: a few partials with a rising and falling level, different per channel.
std::vector<float> signal(std::size_t frames, int channels, double f0, int rate) {
    std::vector<float> x(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double level = 0.5 + 0.4 * std::sin(2 * std::numbers::pi * 3 * t);
        for (int c = 0; c < channels; ++c) {
            double v = 0;
            for (int h = 1; h <= 5; ++h)
                v += std::sin(2 * std::numbers::pi * h * f0 * (c + 1) * t + h) / h;
            x[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(0.4 * level * v);
        }
    }
    return x;
}

// Converts in the voice's blocks of 512 frames, then silence, so that every frame of the signal comes out.
std::vector<float> convertAll(Resampler& r, const std::vector<float>& x) {
    const auto width = static_cast<std::size_t>(r.channels());
    std::vector<float> all, block;
    const std::size_t frames = x.size() / width;
    for (std::size_t at = 0; at < frames; at += 512) {
        r.convert(x.data() + at * width, std::min<std::size_t>(512, frames - at), block);
        all.insert(all.end(), block.begin(), block.end());
    }
    const std::vector<float> silence(4096 * width, 0.0f);
    r.convert(silence.data(), 4096, block);
    all.insert(all.end(), block.begin(), block.end());
    return all;
}

class ResamplerRestartTest : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(ResamplerRestartTest, ARestartedResamplerConvertsAsANewOne) {
    const auto [from, to, channels] = GetParam();
    const std::vector<float> earlier = signal(7777, channels, 180, from);
    const std::vector<float> play = signal(6000, channels, 130, from);

    auto fresh = Resampler::create(from, to, channels);
    auto reused = Resampler::create(from, to, channels);
    ASSERT_TRUE(fresh && reused);
    const std::vector<float> expected = convertAll(*fresh, play);
    (void)convertAll(*reused, earlier);
    std::vector<float> block;
    reused->convert(earlier.data(), 333, block); // stopped in the middle of a signal
    reused->restart();
    const std::vector<float> got = convertAll(*reused, play);

    // Every frame of the signal came out of both (a second of it gives `to` frames): they are compared.
    const std::size_t frames = play.size() / static_cast<std::size_t>(channels);
    const std::size_t compared = frames * static_cast<std::size_t>(to) / static_cast<std::size_t>(from) *
                                 static_cast<std::size_t>(channels);
    ASSERT_GE(expected.size(), compared);
    ASSERT_GE(got.size(), compared);
    float worst = 0;
    for (std::size_t i = 0; i < compared; ++i)
        worst = std::max(worst, std::fabs(got[i] - expected[i]));
    EXPECT_LT(worst, 2e-6f);
}

std::string pairName(const ::testing::TestParamInfo<std::tuple<int, int, int>>& info) {
    const int from = std::get<0>(info.param), to = std::get<1>(info.param);
    return std::to_string(from) + "To" + std::to_string(to) +
           (std::get<2>(info.param) == 2 ? "Stereo" : "Mono");
}

INSTANTIATE_TEST_SUITE_P(RatePairs, ResamplerRestartTest,
                         ::testing::Values(std::tuple{11025, 48000, 1}, std::tuple{11025, 48000, 2},
                                           std::tuple{22050, 48000, 1}, std::tuple{44100, 48000, 2},
                                           std::tuple{16000, 48000, 1}, std::tuple{8000, 44100, 1},
                                           std::tuple{96000, 48000, 2}, std::tuple{48000, 44100, 1}),
                         pairName);

// A chain given back serves the next take of the same format and tempo only.
TEST(ChainPoolTest, AChainGivenBackIsTakenAgainForTheSameFormatAndTempoOnly) {
    ChainPool pool;
    auto first = pool.take(22050, 1, 48000, 0.5);
    ASSERT_NE(first, nullptr);
    const auto* built = first.get();
    pool.give(std::move(first));
    for (const auto& [rate, channels, tempo] :
         {std::tuple{22050, 2, 0.5}, std::tuple{44100, 1, 0.5}, std::tuple{22050, 1, 1.0}}) {
        auto other = pool.take(rate, channels, 48000, tempo);
        EXPECT_NE(other.get(), built);
    }
    auto again = pool.take(22050, 1, 48000, 0.5);
    EXPECT_EQ(again.get(), built);
}

} // namespace
