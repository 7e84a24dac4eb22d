/*
 * Moves the worker count between the settings, the work pool and a question to the user, whose
 * answer goes through UseWorkerCount so that pool and settings change together.
 */
#include "app/WorkerSetting.h"

#include <thread>

#include <QInputDialog>
#include <QSettings>

#include "host/WorkPool.h"

using namespace host;

namespace {

constexpr const char* kWorkerCountKey = "work/threads";
constexpr int kMostWorkers = 1024;

} // namespace

int RememberedWorkerCount(const QSettings& settings)
{
    bool ok = false;
    const int count = settings.value(QString::fromLatin1(kWorkerCountKey), 0).toInt(&ok);
    // Text that is no number and counts outside 1 to 1024 are taken as not remembered: 1024 stays,
    // 2000 gives 0.
    return ok && count > 0 && count <= kMostWorkers ? count : 0;
}

void UseWorkerCount(QSettings* settings, int count)
{
    SetWorkerCount(count);
    if (settings != nullptr)
        settings->setValue(QString::fromLatin1(kWorkerCountKey), count > 0 ? count : 0);
}

bool AskWorkerCount(QWidget* parent, QSettings* settings)
{
    bool ok = false;
    const int count = QInputDialog::getInt(
        parent, QStringLiteral("并行线程数"),
        QStringLiteral("同时处理的井数（本机 %1 个硬件线程；1 为逐井处理）：").arg(std::thread::hardware_concurrency()),
        WorkerCount(), 1, kMostWorkers, 1, &ok);
    if (ok)
        UseWorkerCount(settings, count);
    return ok;
}
