/*
 * Cuts a round's scores to what the seats can pay and hands the winners exactly that sum. A seat's
 * stake comes from its wealth and the fee; capScores then goes over the losers first, to learn
 * what is really paid, and over the winners after, to divide it.
 */
#include "native/sim/table/TableMoney.h"

#include <algorithm>
#include <numeric>

namespace sim::money {

namespace {
// A score times a sum of five scores does not fit in 64 bits.
__extension__ typedef __int128 Wide;
}  // namespace

int64_t dealMinimum(int64_t minScore, uint32_t fee) {
    return std::max<int64_t>(minScore, fee);
}

int64_t atStake(int64_t wealthAtDeal, int64_t wealthNow, uint32_t fee) {
    return std::max<int64_t>(0, std::min(wealthAtDeal, wealthNow) - int64_t{fee});
}

std::array<int32_t, 5> capScores(const std::array<int32_t, 5>& scores, const std::array<int64_t, 5>& stake) {
    if (std::accumulate(scores.begin(), scores.end(), int64_t{0}) != 0) return scores;
    std::array<int32_t, 5> out = scores;
    int64_t won = 0, paid = 0;
    for (size_t c = 0; c < scores.size(); ++c) {
        if (scores[c] > 0) {
            won += scores[c];
        } else if (scores[c] < 0) {
            const int64_t loss = std::min<int64_t>(-int64_t{scores[c]}, std::max<int64_t>(0, stake[c]));
            out[c] = static_cast<int32_t>(-loss);
            paid += loss;
        }
    }
    // Equal sums include a round of all zeros, so won is above 0 in the divisions below.
    if (paid == won) return out;
    std::array<int64_t, 5> rest{};
    int64_t given = 0;
    for (size_t c = 0; c < scores.size(); ++c) {
        if (scores[c] <= 0) continue;
        const Wide share = static_cast<Wide>(scores[c]) * paid;
        out[c] = static_cast<int32_t>(share / won);
        rest[c] = static_cast<int64_t>(share % won);
        given += out[c];
    }
    // Scores 10, 10, 10, -20, -10 with 15 and 10 at stake for the losers pay 25 of 30: each winner
    // gets 8 with remainder 10, and the one unit left goes to chair 0.
    for (int64_t left = paid - given; left > 0; --left) {
        size_t best = scores.size();
        for (size_t c = 0; c < scores.size(); ++c)
            if (scores[c] > 0 && rest[c] >= 0 && (best == scores.size() || rest[c] > rest[best])) best = c;
        ++out[best];
        rest[best] = -1;  // one unit per winner at most
    }
    return out;
}

}  // namespace sim::money
