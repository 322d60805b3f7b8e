/*
 * Gives an operation its queued starting state and the defaults of the optional steps: no
 * main-thread work, no forced completion and no hold on the loading thread, which leaves Perform
 * for a subclass to supply.
 */
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"

PreloadManagerOperation::PreloadManagerOperation()
    : m_Progress(0.0f),
      m_Status(static_cast<int32_t>(PreloadOperationStatus::kQueued)),
      m_Priority(0)
{
}

bool PreloadManagerOperation::IntegrateTimeSliced(int32_t)
{
    return true;
}

void PreloadManagerOperation::IntegrateMainThread() {}

bool PreloadManagerOperation::MustCompleteNextFrame()
{
    return false;
}

bool PreloadManagerOperation::ContinueBeforeIntegration()
{
    return true;
}

void PreloadManagerOperation::SetStatus(PreloadOperationStatus status)
{
    m_Status.store(static_cast<int32_t>(status), std::memory_order_seq_cst);
}
