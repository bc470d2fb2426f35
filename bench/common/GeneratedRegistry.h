#pragma once
// An abstracts database for benchmarks: a copy of the shipped master with
// `count` generated abstracts (ids 1..count) in Abstracts, Abstracts_2 and
// Abstracts_3, every field of the layout filled to its length, dates valid,
// the text items in Remarks; with the gateway of the data-object library
// set up over it as the program sets it up. The count is BENCH_ABSTRACTS
// when set.

#include "Connection.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "NAACCRLayout.h"

#include <QTemporaryDir>
#include <memory>

class GeneratedRegistry
{
public:
    explicit GeneratedRegistry(int count);
    // BENCH_ABSTRACTS, or `fallback` when it is not set.
    static int countFromEnvironment(int fallback);

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int count() const { return m_count; }
    QString path() const { return m_dir.filePath("TAVRIN.MDB"); }

    db::Connection registry;
    std::shared_ptr<hl::HLConnection> manager = std::make_shared<hl::HLConnection>();
    hl::HLDataSets gateway;
    std::shared_ptr<hl::NAACCRLayout> layout;

private:
    void fill();

    QTemporaryDir m_dir;
    int m_count = 0;
    bool m_ok = false;
    QString m_error;
};

// The process's peak resident memory so far, in MiB.
double peakResidentMiB();
