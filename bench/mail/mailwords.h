#pragma once

#include <QString>
#include <QStringList>

#include <random>

// Words of everyday Chinese mail, so that generated text compresses and is
// searched as real text is.
inline const QStringList &mailVocabulary()
{
    static const QStringList words = QStringLiteral(
        "会议 通知 项目 报告 客户 合同 价格 发票 今天 明天 下午 上午 时间 地点 安排 请 确认 谢谢 您好 "
        "公司 部门 经理 同事 资料 附件 文件 修改 意见 问题 需要 已经 可以 我们 你们 他们 关于 计划 "
        "进度 完成 测试 版本 系统 数据 服务器 邮件 地址 电话 联系 北京 上海 广州 深圳 offer meeting "
        "report Q3 budget the and of to in 2003 2004 OK FYI")
                                          .split(u' ');
    return words;
}

// `count` words drawn from the vocabulary, run together as Chinese is written.
inline QString mailWords(std::mt19937 &rng, int count)
{
    std::uniform_int_distribution<qsizetype> pick(0, mailVocabulary().size() - 1);
    QString text;
    for (int i = 0; i < count; ++i)
        text += mailVocabulary()[pick(rng)];
    return text;
}
