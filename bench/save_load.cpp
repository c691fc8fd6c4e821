// Saving and loading a progress record whose three item lists hold 100 entries each, and the
// share of that time spent hashing. Compared with the JSON library alone writing and parsing the
// same text: the library side does no file access, hashing, validation or copying into the record.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "game/state/gp_database.hpp"
#include "platform/core/log.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

struct Fixture {
  platform::TempDataDir dir;  // a fresh folder per run, so runs side by side never meet
  int sink;
  Fixture() : sink(platform::Log::AddSink([](platform::LogLevel, std::string_view) {})) {
    SaveData::Instance = std::make_shared<SaveData>();
    for (int i = 0; i < 100; ++i) {
      SaveData::Instance->balls->emplace_back(i % 3 == 0, i % 5);
      SaveData::Instance->skyBoxes->emplace_back(i % 2 == 0, i % 7);
      SaveData::Instance->roadTextures->emplace_back(i % 4 == 0, i % 3);
    }
    SaveData::Instance->coins = 123456;
    SaveData::Instance->volume = 0.7f;
    GPDataBase::SaveProgress();
  }
  ~Fixture() { platform::Log::RemoveSink(sink); }
};

void BM_SaveProgress(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) GPDataBase::SaveProgress();
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    SaveData::Instance = std::make_shared<SaveData>();
    GPDataBase::LoadProgress();
  }
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

// The hashing inside one save or load: the snapshot's text and its digest.
void BM_HashOfRecord(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) benchmark::DoNotOptimize(GPDataBase::HashGenerator(GPDataBase::SaveObjectJSON()));
}
BENCHMARK(BM_HashOfRecord)->Unit(benchmark::kMicrosecond);

void BM_DigestOnly(benchmark::State& state) {
  Fixture f;
  const std::string text = GPDataBase::SaveObjectJSON();
  for (auto _ : state) benchmark::DoNotOptimize(GPDataBase::HashGenerator(text));
}
BENCHMARK(BM_DigestOnly)->Unit(benchmark::kMicrosecond);

// The record's text alone, then the JSON library writing the same members from its own tree.
void BM_WriteText(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) benchmark::DoNotOptimize(GPDataBase::ToJson(*SaveData::Instance));
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMicrosecond);

void BM_LibraryWriteText(benchmark::State& state) {
  Fixture f;
  const auto tree = nlohmann::ordered_json::parse(GPDataBase::ToJson(*SaveData::Instance));
  for (auto _ : state) benchmark::DoNotOptimize(tree.dump(4));
}
BENCHMARK(BM_LibraryWriteText)->Unit(benchmark::kMicrosecond);

// Reading the text into a record, then the JSON library parsing it into its own tree.
void BM_ReadText(benchmark::State& state) {
  Fixture f;
  const std::string text = GPDataBase::ToJson(*SaveData::Instance);
  SaveData into;
  for (auto _ : state) {
    GPDataBase::FromJson(text, into);
    benchmark::DoNotOptimize(into.coins);
  }
}
BENCHMARK(BM_ReadText)->Unit(benchmark::kMicrosecond);

void BM_LibraryParse(benchmark::State& state) {
  Fixture f;
  const std::string text = GPDataBase::ToJson(*SaveData::Instance);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_LibraryParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
