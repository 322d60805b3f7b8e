#pragma once

// The number of processors that sizes the job queues. The count is a platform service, which the
// core layer cannot call: the platform layer installs its query at start-up, and tests install a
// fixed count.
typedef int (*ProcessorCountQuery)();

// Installs the query (null uninstalls it).
void SetProcessorCountQuery(ProcessorCountQuery query);
// The installed query's answer (at least 1); 1 while none is installed, so that the job queues
// start without workers and jobs still run on the threads that wait for them.
int GetJobProcessorCount();
