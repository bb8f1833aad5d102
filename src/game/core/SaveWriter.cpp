// The background save writer: one thread, one waiting record at most, failures logged by the caller.
#include "game/core/SaveWriter.h"

#include "game/core/ContentError.h"
#include "game/core/SaveFile.h"

// Hands records from the calling thread to one writer thread through a single waiting slot,
// guarded with the counters and the failure list by one mutex. Submit fills or overwrites the slot
// and wakes Run, which empties it, saves with the mutex released and then signals whoever waits
// for idle. Failure texts collect in a list until the next Submit or Flush logs them on the
// caller's thread.
SaveWriter::SaveWriter(bool background) : background_(background) {}

SaveWriter::~SaveWriter() {
    // Flushing first means the thread is told to stop only once nothing waits and no write is
    // running.
    Flush();
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
}

void SaveWriter::Submit(const MyInfo& record, const std::filesystem::path& file) {
    if (!background_) {
        {
            std::lock_guard lock(mutex_);
            if (AlreadyOnDisk(record, file)) {
                ++unchanged_;
                return;
            }
        }
        std::string failure;
        const bool ok = SaveFile::Save(record, file, &failure);
        std::lock_guard lock(mutex_);
        Finished(ok, std::move(failure), {record, file});
    } else {
        std::unique_lock lock(mutex_);
        // A record for another file must not replace one still waiting for its own. (Files are told
        // apart by their strings: one folder always gives the same one, and no path is parsed.)
        if (pending_ && pending_->second.native() != file.native()) idle_.wait(lock, [&] { return !pending_; });
        if (AlreadyOnDisk(record, file)) {
            ++unchanged_;
            lock.unlock();
            ReportFailures();
            return;
        }
        if (pending_) {
            ++skipped_;
            pending_->first = record;
        } else {
            pending_.emplace(record, file);
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        lock.unlock();
        wake_.notify_one();
    }
    ReportFailures();
}

bool SaveWriter::Flush() {
    bool ok;
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !pending_ && !writing_; });
        ok = lastOk_;
    }
    ReportFailures();
    return ok;
}

uint64_t SaveWriter::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

uint64_t SaveWriter::Skipped() const {
    std::lock_guard lock(mutex_);
    return skipped_;
}

uint64_t SaveWriter::Unchanged() const {
    std::lock_guard lock(mutex_);
    return unchanged_;
}

bool SaveWriter::AlreadyOnDisk(const MyInfo& record, const std::filesystem::path& file) const {
    return !pending_ && !writing_ && onDisk_ && onDisk_->second.native() == file.native() && onDisk_->first == record;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping with nothing left to write
        auto job = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        std::string failure;
        const bool ok = SaveFile::Save(job.first, job.second, &failure);
        lock.lock();
        writing_ = false;
        Finished(ok, std::move(failure), std::move(job));
        idle_.notify_all();
    }
}

void SaveWriter::Finished(bool ok, std::string failure, std::pair<MyInfo, std::filesystem::path>&& written) {
    ++written_;
    lastOk_ = ok;
    // A failed write may have left the file as it was or gone: the next record is written whatever it is.
    if (ok) onDisk_ = std::move(written);
    else onDisk_.reset();
    if (!ok) failures_.push_back(std::move(failure));
}

void SaveWriter::ReportFailures() {
    std::vector<std::string> lines;
    {
        // Only the swap needs the lock; logging after it does not hold up the writer thread.
        std::lock_guard lock(mutex_);
        lines.swap(failures_);
    }
    for (const auto& line : lines) ErrorLog::Write(line);
}
