#pragma once
// Reads the data of every log of a project in the background, on the worker pool, for the
// problems of their rows, so that they are listed soon after opening rather than when a
// dialog first reads a log. The store is left alone off the main thread: each file is read
// on its own, and what was found goes back to whoever started the check.
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/wells/LasLogStorage.h"

class CLogDataCheck {
public:
    // The warnings of the logs in the store's order; a file changed since the check
    // started gives none (its next read tells).
    using Deliver = std::function<void(std::vector<host::ProjectWarning>)>;

    CLogDataCheck() = default;
    ~CLogDataCheck();
    CLogDataCheck(const CLogDataCheck&) = delete;
    CLogDataCheck& operator=(const CLogDataCheck&) = delete;

    // Stops a check under way, then checks the store's LAS logs; deliver runs on the
    // check's own thread once every file is read, unless the check was stopped.
    void Start(host::CWellDataManager& store, Deliver deliver);
    // Waits for the files in hand; nothing is delivered.
    void Stop();

private:
    struct LogFile {
        std::filesystem::path file;
        std::string name; // as warnings name it
        std::optional<host::FileIdentity> identity;
    };
    static std::vector<host::ProjectWarning> Check(const LogFile& log);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};
