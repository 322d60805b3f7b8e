#pragma once

#include <cstddef>

struct JobDescription;

// Groups of at most this many update jobs start with the systems that hold the most particles.
constexpr size_t kMaxSortedUpdateGroup = 64;

// Puts the update jobs of one group (user data: the system) in the order they are scheduled:
// largest particle count first for up to kMaxSortedUpdateGroup jobs, list order above that.
void OrderUpdateJobs(JobDescription* entries, size_t count);
