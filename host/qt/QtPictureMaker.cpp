/*
 * Runs the caller's painting on a raster surface of the given size and encodes the result as PNG
 * in memory; a failure leaves png untouched and puts a message in error.
 */
#include "host/qt/QtPictureMaker.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "host/qt/QtRasterDeviceContext.h"
#include "host/text/Messages.h"

namespace host {

bool CQtPictureMaker::Png(int width, int height, const std::function<void(IDeviceContext&)>& paint, std::string& png,
                          std::string& error)
{
    CQtRasterDeviceContext image(width, height);
    // A size that is not positive or exceeds the pixel limit leaves no image, so paint is not
    // called.
    if (!image.IsValid()) {
        error = MessageText(MessageId::ChartNoPictureOfSize);
        return false;
    }
    paint(image);
    // The same picture gives the same bytes, whatever resolution the painting left behind.
    constexpr int kDotsPerMetre = 3780; // 96 dpi
    // Image() ends the painter first, so the copy holds all that was drawn.
    QImage picture = image.Image();
    picture.setDotsPerMeterX(kDotsPerMetre);
    picture.setDotsPerMeterY(kDotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        error = MessageText(MessageId::ChartNotPng);
        return false;
    }
    png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

} // namespace host
