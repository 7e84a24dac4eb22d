#include "host/qt/QtPictureMaker.h"

#include <QBuffer>
#include <QByteArray>

#include "host/qt/QtRasterDeviceContext.h"

bool CQtPictureMaker::Png(int width, int height, const std::function<void(IDeviceContext&)>& paint, std::string& png,
                          std::string& error)
{
    CQtRasterDeviceContext image(width, height);
    if (!image.IsValid()) {
        error = "no picture of that size can be made";
        return false;
    }
    paint(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.Image().save(&buffer, "PNG")) {
        error = "the picture cannot be encoded as PNG";
        return false;
    }
    png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}
