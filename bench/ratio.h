// Times a piece of work against its floor in the same loop, so the result
// is a ratio (work time / floor time) that does not depend on the machine.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <utility>

namespace quvax::bench {

// prepare runs before each round, outside both timings.
template <typename Work, typename Floor, typename Prepare>
void RunAgainstFloor(benchmark::State& state, Work work, Floor floor, Prepare prepare) {
  using Clock = std::chrono::steady_clock;
  double work_seconds = 0;
  double floor_seconds = 0;
  for (auto _ : state) {
    prepare();
    const auto t0 = Clock::now();
    floor();
    const auto t1 = Clock::now();
    work();
    const auto t2 = Clock::now();
    floor_seconds += std::chrono::duration<double>(t1 - t0).count();
    work_seconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["x_floor"] = floor_seconds > 0 ? work_seconds / floor_seconds : 0;
}

template <typename Work, typename Floor>
void RunAgainstFloor(benchmark::State& state, Work work, Floor floor) {
  RunAgainstFloor(state, work, floor, [] {});
}

// As RunAgainstFloor, with a second, simpler floor timed in the same round
// and reported beside the first as x_<name> (a raw read beside a read,
// decode and sort, say).
template <typename Work, typename Floor, typename Second, typename Prepare>
void RunAgainstFloors(benchmark::State& state, Work work, Floor floor, const std::string& second_name, Second second,
                      Prepare prepare) {
  using Clock = std::chrono::steady_clock;
  double second_seconds = 0;
  double work_seconds = 0;
  auto timed_second = [&] {
    const auto t0 = Clock::now();
    second();
    second_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  };
  auto timed_work = [&] {
    const auto t0 = Clock::now();
    work();
    work_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  };
  RunAgainstFloor(state, timed_work, floor, [&] {
    prepare();
    timed_second();
  });
  state.counters["x_" + second_name] = second_seconds > 0 ? work_seconds / second_seconds : 0;
}

// Reports where a whole piece of work's time went, per round in
// milliseconds: each part (name, seconds over all rounds), the rest of the
// whole as rest_ms, and the whole as <whole_name>_ms.
inline void ReportTimeSplit(benchmark::State& state, std::initializer_list<std::pair<const char*, double>> parts,
                            const std::string& whole_name, double whole) {
  const double rounds = static_cast<double>(state.iterations());
  double rest = whole;
  for (const auto& part : parts) {
    state.counters[std::string(part.first) + "_ms"] = part.second / rounds * 1e3;
    rest -= part.second;
  }
  state.counters["rest_ms"] = rest / rounds * 1e3;
  state.counters[whole_name + "_ms"] = whole / rounds * 1e3;
}

}  // namespace quvax::bench
