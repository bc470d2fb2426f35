#pragma once
// How many 1.44 MB diskettes an archive of a given size fills (at least one).

#include <QtGlobal>

constexpr qint64 DisketteBytes = 1'440'000;

constexpr int DisketteCount(qint64 archiveBytes)
{
    return archiveBytes <= DisketteBytes ? 1 : int((archiveBytes + DisketteBytes - 1) / DisketteBytes);
}
