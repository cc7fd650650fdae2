#pragma once
// Small statistics for the benchmark programs.

#include <algorithm>
#include <vector>

namespace triptona::bench {

// The middle value of v (the upper one of the two middle values when even).
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace triptona::bench
