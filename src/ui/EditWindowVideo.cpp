// An edit window's video: the decoder runs on its own thread and queues
// frames here; the main thread keeps the intro music going, follows its
// position with the clock and copies the frame nearest it into the video
// texture. The decoder runs at most five frames ahead of the frame shown.
#include "ui/EditWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/AudioLib.h"
#include "audio/SoundMan.h"
#include "audio/VideoDecoderFFMpeg.h"
#include "audio/mixer/AudioMixer.h"
#include "foundation/Drives.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

constexpr size_t MaxQueuedVideoFrames = 5;
constexpr int32_t IntroMusicUpdates = 5;
// The music streams play at 44100 samples per second.
constexpr float SecondsPerSample = 2.2675737e-5f;
const std::u16string IntroMusic = u"Music\\Intro Music.ogg";

void StopMusicStreams()
{
    if (gSoundMan)
        gSoundMan->StopStreams();
}

// The first music stream's voice, when the audio runs.
AudioHandle* FirstStreamVoice()
{
    if (!gSoundMan || gSoundMan->mStreams.count == 0 || !IsAudioReady())
        return nullptr;
    Sound* stream = gSoundMan->mStreams.data[0];
    return stream->mFinished ? nullptr : stream->mHandle;
}

}  // namespace

bool EditWindow::LoadVideo(const std::u16string& name)
{
    StopVideo();
    mVideoDecoder.reset();
    ReleaseVideoTexture();
    mShownVideoTime = -1.0f;
    mShownVideoFrame = -1;
    mHighestVideoFrame = 0;
    if (!IsInsideRelativeName(name))
    {
        SLVLogger::Error("Video: refused the name \"" + WStringToString(name) + "\"");
        return false;
    }
    const std::u16string path = ResolvePath(u"DATA:Video\\" + name);
    if (path.empty())
        return false;
    mVideoDecoder = VideoDecoderFFMpeg::Open(win::NativePath(path));
    if (!mVideoDecoder)
        return false;
    int width = 0, height = 0;
    mVideoDecoder->GetVideoSize(width, height);
    mVideoSize = VectorI(width, height);
    if (gTextureMan && width > 0 && height > 0)
    {
        mVideoTexture = gTextureMan->CreateTexture(mVideoSize, false, true, 0);
        // A size too large for pixels leaves none: no texture then.
        if (mVideoTexture && mVideoTexture->mRGBAPixels.count == 0)
            ReleaseVideoTexture();
    }
    return true;
}

bool EditWindow::StartVideo()
{
    if (!mVideoDecoder)
        return false;
    mVideoPlaying = true;
    const bool started = mVideoDecoder->Start(
        [this](std::unique_ptr<VideoDecoder::VideoDataInfo>&& frame, std::unique_ptr<VideoDecoder::AudioDataInfo>&&) {
            return OnVideoFrame(std::move(frame));
        });
    if (!started)
    {
        mVideoPlaying = false;
        return false;
    }
    mVideoClock = 0.0f;
    mIntroMusicCountdown = IntroMusicUpdates;
    StopMusicStreams();
    return true;
}

bool EditWindow::OnVideoFrame(std::unique_ptr<VideoDecoder::VideoDataInfo>&& frame)
{
    if (!frame || !mVideoTexture)
        return mVideoPlaying.load();
    std::unique_lock<std::mutex> lock(mVideoMutex);
    mHighestVideoFrame = std::max(mHighestVideoFrame, int32_t(frame->mFrameIndex));
    mVideoFrames.push_back(std::move(frame));
    mVideoWake.wait(lock, [this] { return mVideoFrames.size() < MaxQueuedVideoFrames || !mVideoPlaying.load(); });
    return mVideoPlaying.load();
}

void EditWindow::UpdateVideo()
{
    if (!mVideoPlaying.load())
        return;
    if (mIntroMusicCountdown >= 0)
    {
        --mIntroMusicCountdown;
        if (mIntroMusicCountdown == 0)
        {
            StopMusicStreams();
            if (gSoundMan)
                gSoundMan->PlayStream(IntroMusic);
        }
    }
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(mVideoMutex);
        // A file that fails before its first frame leaves nothing to wait for.
        ended = mVideoDecoder && mVideoDecoder->IsFinished() &&
                (mShownVideoFrame >= mHighestVideoFrame || mVideoFrames.empty());
    }
    if (ended)
        StopVideo();
}

bool EditWindow::IsClockRunning() const
{
    // The clock waits for the intro music's start.
    return mVideoPlaying.load() && mIntroMusicCountdown < 0;
}

bool EditWindow::SyncClockToMusic()
{
    if (!FirstStreamVoice())
        return false;
    std::lock_guard<std::mutex> lock(mVideoMutex);
    UpdateVideoClock();
    return true;
}

void EditWindow::AdvanceClock(float seconds)
{
    std::lock_guard<std::mutex> lock(mVideoMutex);
    mVideoClock += std::max(seconds, 0.0f);
}

void EditWindow::UpdateVideoClock()
{
    if (AudioHandle* voice = FirstStreamVoice())
    {
        const int position = voice->Tell(0);
        if (position >= 0)
            mVideoClock = float(position) * SecondsPerSample;
    }
}

int32_t EditWindow::PickVideoFrameLocked() const
{
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < mVideoFrames.size(); ++i)
    {
        const float distance = std::fabs(mVideoFrames[i]->mTime - mVideoClock);
        // Strictly nearer only: of two equally near frames the earlier stays.
        if (best < 0 || distance < bestDistance)
        {
            best = int32_t(i);
            bestDistance = distance;
        }
    }
    if (best >= 0 && mVideoFrames[size_t(best)]->mTime == mShownVideoTime)
        return -1;
    return best;
}

float EditWindow::PickVideoFrameTime()
{
    std::lock_guard<std::mutex> lock(mVideoMutex);
    const int32_t index = PickVideoFrameLocked();
    return index < 0 ? -1.0f : mVideoFrames[size_t(index)]->mTime;
}

int32_t EditWindow::CountQueuedVideoFrames()
{
    std::lock_guard<std::mutex> lock(mVideoMutex);
    return int32_t(mVideoFrames.size());
}

bool EditWindow::CopyVideoFrame(uint8_t* destination, const VectorI& size)
{
    mVideoWake.notify_all();
    std::unique_lock<std::mutex> lock(mVideoMutex);
    UpdateVideoClock();
    const int32_t index = PickVideoFrameLocked();
    if (index < 0 || !destination)
        return false;
    const VideoDecoder::VideoDataInfo& frame = *mVideoFrames[size_t(index)];
    const size_t row = size_t(std::max(size.mX, 0)) * 4;
    const size_t lineSize = frame.mLineSize > 0 ? size_t(frame.mLineSize) : row;
    // Only the rows the frame really holds are copied.
    for (int32_t y = 0; y < size.mY; ++y)
    {
        const size_t from = size_t(y) * lineSize;
        if (from + row > frame.mBytes.size())
            break;
        std::memcpy(destination + size_t(y) * row, frame.mBytes.data() + from, row);
    }
    mShownVideoTime = frame.mTime;
    mShownVideoFrame = frame.mFrameIndex;
    mVideoFrames.erase(mVideoFrames.begin(), mVideoFrames.begin() + index);
    lock.unlock();
    // The frames just dropped make room: the decoder need not wait for the next copy.
    if (index > 0)
        mVideoWake.notify_all();
    return true;
}

void EditWindow::StopVideo()
{
    mVideoPlaying = false;
    {
        // Taken so that a decoder thread about to wait sees the flag.
        std::lock_guard<std::mutex> lock(mVideoMutex);
    }
    mVideoWake.notify_all();
    if (mVideoDecoder)
    {
        mVideoDecoder->Stop();
        StopMusicStreams();
    }
    mVideoDecoder.reset();
    {
        std::lock_guard<std::mutex> lock(mVideoMutex);
        mVideoFrames.clear();
        mVideoClock = 0.0f;
        mShownVideoTime = -1.0f;
        mShownVideoFrame = -1;
        mHighestVideoFrame = 0;
    }
    mIntroMusicCountdown = -1;
    ReleaseVideoTexture();
}

Mesh* EditWindow::GetVideoMesh()
{
    if (!mVideoTexture || mVideoSize.mX <= 0 || mVideoSize.mY <= 0 || mWidth <= 0 || mHeight <= 0)
        return nullptr;
    const float scale = 1.0f / std::max(float(mVideoSize.mX) / float(mWidth), float(mVideoSize.mY) / float(mHeight));
    const VectorF size(float(mVideoSize.mX) * scale, float(mVideoSize.mY) * scale);
    const VectorF corner((float(mWidth) - size.mX) / 2.0f, (float(mHeight) - size.mY) / 2.0f);
    mVideoMesh.SetQuad(mVideoTexture, RectF(corner, corner + size), ColorRGBA(255, 255, 255, 255), false, false);
    return &mVideoMesh;
}

void EditWindow::ReleaseVideoTexture()
{
    mVideoMesh.Free();
    if (mVideoTexture && gTextureMan)
        gTextureMan->ReleaseTexture(mVideoTexture);
    mVideoTexture = nullptr;
}

}  // namespace SLV
