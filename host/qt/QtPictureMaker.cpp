/*
 * Runs the caller's paint function on an in-memory raster image and returns it as PNG bytes, or
 * false with a message.
 */
#include "host/qt/QtPictureMaker.h"

#include <QBuffer>
#include <QByteArray>

#include "host/qt/QtRasterDeviceContext.h"
#include "host/text/Messages.h"

bool CQtPictureMaker::Png(int width, int height, const std::function<void(IDeviceContext&)>& paint, std::string& png,
                          std::string& error)
{
    CQtRasterDeviceContext image(width, height);
    if (!image.IsValid()) {
        error = MessageText(MessageId::ChartNoPictureOfSize);
        return false;
    }
    paint(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.Image().save(&buffer, "PNG")) {
        error = MessageText(MessageId::ChartNotPng);
        return false;
    }
    // Reached only after a successful encode, so a failed call leaves the caller's png unchanged.
    png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}
