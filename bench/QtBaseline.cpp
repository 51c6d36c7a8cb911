/*
 * Fills a Qt item model with stored texts and puts a list view over it. The constructor creates
 * the process-wide application first, since Qt widgets need one; Show builds model and view,
 * Refill reuses that model, and Close drops both.
 */
#include "QtBaseline.h"

#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <QStandardItemModel>
#include <cstdlib>

namespace {

QApplication& Application() {
  // QApplication keeps referring to argc and argv, so they are static and outlive it.
  static int argc = 1;
  static char name[] = "uidownload_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);
  }();
  return *application;
}

}  // namespace

QtListBaseline::QtListBaseline(std::vector<std::string> texts) : texts_(std::move(texts)) {
  Application();
}

QtListBaseline::~QtListBaseline() { Close(); }

void QtListBaseline::Show() {
  Close();
  model_ = std::make_unique<QStandardItemModel>();
  Fill();
  view_ = std::make_unique<QListView>();
  view_->setUniformItemSizes(true);
  view_->resize(1000, 670);
  view_->setModel(model_.get());
  view_->show();
  view_->grab();
}

void QtListBaseline::Refill() {
  // Before Show or after Close there is no model, and the call does nothing.
  if (!model_) return;
  model_->clear();
  Fill();
  QApplication::processEvents();
}

void QtListBaseline::Close() {
  // The view goes first because it points at a model it does not own.
  view_.reset();
  model_.reset();
}

void QtListBaseline::Fill() {
  QStandardItem* root = model_->invisibleRootItem();
  QList<QStandardItem*> items;
  items.reserve(static_cast<qsizetype>(texts_.size()));
  for (const std::string& text : texts_) {
    items.append(new QStandardItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
  }
  root->appendRows(items);
}
