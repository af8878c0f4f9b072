// The cost of one Argon2id hash and check at the server's parameters: the floor under every login,
// registration and password change, and the reason they run off the event loop.
#include "server/auth/PasswordHasher.h"
#include "server/auth/Secrets.h"

#include <benchmark/benchmark.h>

using velaro::server::PasswordHasher;

namespace {

const QString kPassword = QStringLiteral("una-password-lunga");

void hashPassword(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordHasher::hash(kPassword));
}

void checkRightPassword(benchmark::State& state) {
    const QString stored = PasswordHasher::hash(kPassword);
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordHasher::check(stored, kPassword));
}

void checkWrongPassword(benchmark::State& state) {
    const QString stored = PasswordHasher::hash(kPassword);
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordHasher::check(stored, QStringLiteral("un-tentativo-sbagliato")));
}

} // namespace

BENCHMARK(hashPassword)->Unit(benchmark::kMillisecond);
BENCHMARK(checkRightPassword)->Unit(benchmark::kMillisecond);
BENCHMARK(checkWrongPassword)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!velaro::server::initSecrets())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
