/*
 * Keeps scheduled callbacks as shared entries on a virtual clock that starts at 0 and moves only
 * in advance(). Both scheduling calls append an entry; advance() keeps running the earliest live
 * one that falls due, then drops the dead ones. A ticker shares its entry with the list, so
 * stopping it only clears a flag, which advance() reads on its next pass.
 */
#pragma once
#include "platform/Timers.h"

#include <QList>
#include <QPointer>

#include <algorithm>

// Timers for tests: nothing fires until advance() moves the double's own time. Installs itself
// for its lifetime.
class TimersDouble final : public Timers {
public:
    TimersDouble() { TimersSeam::set(this); }
    ~TimersDouble() override { TimersSeam::set(nullptr); }

    void after(int ms, QObject* owner, std::function<void()> fn) override {
        entries_.append(std::make_shared<Entry>(Entry{now_ + ms, 0, owner, std::move(fn)}));
    }
    std::unique_ptr<Ticker> every(int ms, QObject* owner, std::function<void()> fn) override {
        auto entry = std::make_shared<Entry>(Entry{now_ + ms, ms, owner, std::move(fn)});
        entries_.append(entry);
        return std::make_unique<FakeTicker>(entry);
    }

    // Moves time forward by `ms`, firing everything that falls due, in time order.
    void advance(qint64 ms) {
        const qint64 end = now_ + ms;
        while (true) {
            std::shared_ptr<Entry> next;
            // Searched afresh on each pass, because a callback may add entries or stop tickers.
            // With equal due times the strict comparison picks the one added first.
            for (const auto& e : entries_)
                if (e->live && e->due <= end && (!next || e->due < next->due)) next = e;
            if (!next) break;
            now_ = next->due;
            // Rescheduled or retired before the callback runs, so the callback sees the entry's
            // new state. A 100 ms ticker started at 0 fires at 100, 200 and 300 in advance(350)
            // and is next due at 400.
            if (next->interval > 0)
                next->due += next->interval;
            else
                next->live = false;
            // An owner that is null or already destroyed skips the callback and leaves `fired`
            // unchanged.
            if (!next->owner) continue;
            ++fired;
            next->fn();
        }
        now_ = end;
        entries_.removeIf([](const auto& e) { return !e->live; });
    }

    int fired = 0; // callbacks run so far

    // Repeating tickers that still run.
    int running() const {
        return int(std::count_if(entries_.begin(), entries_.end(),
                                 [](const auto& e) { return e->live && e->interval > 0; }));
    }

private:
    struct Entry {
        qint64 due;
        int interval; // 0: fires once
        QPointer<QObject> owner;
        std::function<void()> fn;
        bool live = true;
    };
    class FakeTicker final : public Ticker {
    public:
        explicit FakeTicker(std::shared_ptr<Entry> e) : entry_(std::move(e)) {}
        ~FakeTicker() override { stop(); }
        void stop() override { entry_->live = false; }

    private:
        std::shared_ptr<Entry> entry_;
    };

    qint64 now_ = 0;
    QList<std::shared_ptr<Entry>> entries_;
};
