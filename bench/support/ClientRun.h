#pragma once
// One run of the client built beside a benchmark, as a player's start is: a
// new `vesk-hall --headless` process, timed by its driver's answer lines.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace benchclient {

// The client built beside this program (build/bench/.. -> build/app/vesk-hall).
inline std::filesystem::path hallProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "app" / "vesk-hall";
}

struct ClientRun {
    // When each answer line came, in milliseconds from the process's start.
    std::vector<double> answerMs;
    long peakKb = 0;
    // Every command answered ok and the client ended with status 0.
    bool ok = false;
};

// Runs `program --headless ARGS...` in `workDir`, with no display and its
// log lines dropped.
inline ClientRun runClient(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::filesystem::path& workDir) {
    ClientRun run;
    std::vector<std::string> argv{program.string(), "--headless"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (FILE* devnull = std::fopen("/dev/null", "w")) dup2(fileno(devnull), STDERR_FILENO);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (chdir(workDir.c_str()) != 0) _exit(126);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    close(out[1]);
    bool failed = false;
    std::string line;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                line += buf[i];
                continue;
            }
            run.answerMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (line.find("\"ok\":false") != std::string::npos) failed = true;
            line.clear();
        }
    }
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    run.peakKb = usage.ru_maxrss;  // kilobytes on Linux
    run.ok = !failed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace benchclient
